/*
 * Turns a statement's rows into list entries, looking the two columns up by name when the reader
 * is built, not per row.
 */
#include "ListEntry.h"

#include "QueryRecords.h"

namespace {

struct EntryReader {
    using Record = ListEntry;
    explicit EntryReader(const Query& q)
        : naziv(q.column(QStringLiteral("naziv"))), id(q.column(QStringLiteral("id"))) {}
    // Filled by position, so the order must stay that of ListEntry's fields.
    ListEntry operator()(const Query& q) const { return {q.asText(naziv), q.asInt(id)}; }
    int naziv, id;
};

} // namespace

QVector<ListEntry> readEntries(Query& q) {
    QVector<ListEntry> entries;
    forEachRecord<EntryReader>(q, [&entries](ListEntry&& e) { entries.push_back(std::move(e)); });
    return entries;
}
