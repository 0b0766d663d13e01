#pragma once

#include "Query.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// A statement's rows as the records its callers use, read in one place: each
// statement has one reader, a class made on the open result, which finds the
// columns it reads there (once per open, not once per row) and turns the row
// the query stands on into a record:
//
//   struct BankReader {
//       using Record = Bank;
//       explicit BankReader(const Query& q)
//           : id(q.column(QStringLiteral("id"))), naziv(q.column(QStringLiteral("naziv"))) {}
//       Bank operator()(const Query& q) const { return {q.asInt(id), q.asText(naziv)}; }
//       int id, naziv;
//   };
//   const std::vector<Bank> banks = readRecords<BankReader>(banks_);
//
// The statement's text and parameters are the caller's. These run it (open),
// read its rows in the order the engine returns them and close it when they
// return, however they end; a missing column or a failed statement throws
// DbError. A reader may keep what many rows share (a name read once per id);
// it is made anew for every run.

// Closes a query when it goes.
class QueryCloser {
public:
    explicit QueryCloser(Query& q) : q_(q) {}
    ~QueryCloser() { q_.close(); }
    QueryCloser(const QueryCloser&) = delete;
    QueryCloser& operator=(const QueryCloser&) = delete;

private:
    Query& q_;
};

// The reader of a statement that gives ids in its first column.
struct IdReader {
    using Record = int;
    explicit IdReader(const Query&) {}
    int operator()(const Query& q) const { return q.asInt(0); }
};

// Gives `each` the record of every row (valid for the call).
template <class Reader, class Each, class... ReaderArgs>
void forEachRecord(Query& q, Each&& each, ReaderArgs&&... readerArgs) {
    const QueryCloser closer(q);
    q.open();
    Reader read(std::as_const(q), std::forward<ReaderArgs>(readerArgs)...);
    for (; !q.eof(); q.next())
        each(read(std::as_const(q)));
}

// The records of every row; `expected` rows are made room for first.
template <class Reader, class... ReaderArgs>
std::vector<typename Reader::Record> readRecords(Query& q, std::size_t expected = 0,
                                                 ReaderArgs&&... readerArgs) {
    std::vector<typename Reader::Record> records;
    records.reserve(expected);
    forEachRecord<Reader>(
        q, [&records](typename Reader::Record&& r) { records.push_back(std::move(r)); },
        std::forward<ReaderArgs>(readerArgs)...);
    return records;
}

// The record of the first row; none when there is no row.
template <class Reader, class... ReaderArgs>
std::optional<typename Reader::Record> readFirstRecord(Query& q, ReaderArgs&&... readerArgs) {
    const QueryCloser closer(q);
    q.open();
    if (q.eof())
        return std::nullopt;
    Reader read(std::as_const(q), std::forward<ReaderArgs>(readerArgs)...);
    return read(std::as_const(q));
}
