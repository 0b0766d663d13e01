#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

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

// The text of cheques handed in one at a time, in the order they come. The
// partner is the business unit's, so the lines up to the amount are made once
// per unit: a long selection has few units and many cheques.
class TransferText {
public:
    // Appends the block of a cheque of the unit `unit` for `amount`.
    // `partner()` gives the unit's Wings partner; it is asked only for a unit
    // that has not come before, and for every cheque without a unit (0).
    template <class Partner> void add(qint32 unit, double amount, const Partner& partner) {
        const QByteArray* lead = &ownLead_;
        if (unit == 0) {
            ownLead_ = blockLead(partner());
        } else {
            auto known = leadOf_.constFind(unit);
            if (known == leadOf_.constEnd())
                known = leadOf_.insert(unit, blockLead(partner()));
            lead = &*known;
        }
        writer_.append(*lead, amount);
    }
    // The text written; empty afterwards.
    QByteArray take() { return writer_.take(); }

private:
    QHash<qint32, QByteArray> leadOf_;
    QByteArray ownLead_;
    TransferWriter writer_;
};

} // namespace wings
