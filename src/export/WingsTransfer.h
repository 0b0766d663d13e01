#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>


class Query;

// The transfer text the Wings accounting program imports: one block of 56
// lines per cheque, every line ended by CR LF. The text is made as UTF-8
// bytes, which is what the clipboard carries as plain text; a selection of
// many thousand cheques is tens of megabytes, half of what it would be as a
// string of the toolkit.
namespace wings {

// The lines of a block up to its amount (lines 1 to 45, and the key of line
// 46), with the partner on line 4. Many cheques share a partner, so the
// caller may keep it.
QByteArray blockLead(QStringView partner);

// The text being written, block after block, straight into memory that
// grows by doubling.
class TransferWriter {
public:
    // Appends the block of one cheque: its lead (blockLead), the amount as
    // line 46 carries it (rounded to two decimals, a point as the decimal
    // separator, no grouping, whatever the user's locale), and lines 47 to 56.
    void append(const QByteArray& lead, double amount);
    // The text written; the writer is empty afterwards.
    QByteArray take();

private:
    void put(const char* from, qsizetype n);
    QByteArray out_;
    qsizetype length_ = 0;
};

// The cheques of the given specifications, read through the statement object
// q (a new statement on it) in the order the database returns them. No ids:
// an empty text.
QByteArray transferTextOf(Query& q, const std::vector<int>& specIds);

} // namespace wings
