#include "MatrixOrder.h"

#include "Cp850.h"
#include "Format.h"
#include "RawPrinter.h"

#include <algorithm>
#include <cmath>

namespace {

// The set-up every page starts with (ESC/P): reset the printer, page length
// 4 inches, left margin at column 1.
constexpr char kSetup[] = "\x1B\x40"
                          "\x1B\x43\x00\x04"
                          "\x1B\x6C\x01";
constexpr char kLineFeed = '\x0A';
constexpr char kFormFeed = '\x0C';

// Only a value date after this day is printed.
const QDate kValueDateFrom(2000, 1, 1);

// A row of the page, written left to right. Every field is appended as the
// bytes the printer gets, so that a column is a count of printed characters.
class Line {
public:
    explicit Line(QByteArray& page) : page_(page) {}

    // n spaces; nothing when n is 0 or less.
    Line& sp(int n) {
        if (n > 0)
            page_.append(qsizetype(n), ' ');
        return *this;
    }
    // The field's bytes, then spaces up to `width` columns from where the
    // field began.
    Line& pad(const QByteArray& field, int width) {
        page_ += field;
        return sp(width - int(field.size()));
    }
    Line& text(const QByteArray& field) {
        page_ += field;
        return *this;
    }

private:
    QByteArray& page_;
};

// Every field reaches the printer in code page 850: names and places, and
// also the codes, the amount, the accounts and the reference, which may hold
// a unit's mark with Serbian letters or the regional settings' no-break
// space between the thousands.
QByteArray printed(const QString& text) {
    return toCp850(text);
}

QByteArray shortDate(const QDate& date) {
    return printed(date.toString(QStringLiteral("dd.MM.yy.")));
}

// Starts a new row of the page.
Line newLine(QByteArray& page) {
    page += kLineFeed;
    return Line(page);
}

} // namespace

int wholeColumns(double option) {
    // Far beyond any form; keeps a damaged settings value from making a page
    // of gigabytes.
    constexpr double kLimit = 1000;
    if (std::isnan(option))
        return 0;
    return int(std::trunc(std::clamp(option, -kLimit, kLimit)));
}

QString recipientReference(const QString& oznaka, const QString& br, bool oznakaUPozivu,
                           bool brSpecUPozivu) {
    QString out;
    if (oznakaUPozivu)
        out += oznaka;
    if (brSpecUPozivu)
        out += QStringLiteral(" spec.br.") + br;
    return out;
}

MatrixOrder matrixOrder(const OrderRow& row, const MatrixOrderOptions& options) {
    MatrixOrder o;
    o.printerName = options.printer;
    o.left = wholeColumns(options.levaMarigina);
    o.right = wholeColumns(options.desnaMarigina);
    o.payer1 = row.trasat;
    o.payer2 = row.bmesto;
    o.purpose1 = options.svrhaPl;
    o.recipient1 = row.firma;
    o.recipient2 = row.fadresa;
    o.recipient3 = row.mesto;
    o.paymentCode = QStringLiteral("283");
    o.currency = QStringLiteral("RSD");
    o.amount = fmt::money(row.vrednost);
    o.payerAccount = row.bbr_rn;
    o.recipientAccount = row.br_rn;
    o.recipientReference =
        recipientReference(row.oznaka, row.br, options.oznakaUPozivu, options.brSpecUPozivu);
    o.place = row.mesto;
    o.date = row.datum;
    o.valueDate = row.dospece;
    return o;
}

QByteArray orderPage(const MatrixOrder& o) {
    const int L = o.left;
    const int R = o.right;
    QByteArray page;
    page.reserve(512);
    page.append(kSetup, sizeof kSetup - 1);

    newLine(page).sp(L).text(printed(o.payer1));
    newLine(page)
        .sp(L)
        .pad(printed(o.payer2), R + 43)
        .pad(printed(o.paymentCode), 7)
        .pad(printed(o.currency), 8)
        .text("=")
        .text(printed(o.amount));
    newLine(page).sp(L).text(printed(o.payer3));
    page += kLineFeed; // an empty row
    newLine(page).sp(R + 50).text(printed(o.payerAccount));
    newLine(page).sp(L).text(printed(o.purpose1));
    newLine(page).sp(L).text(printed(o.purpose2));
    newLine(page)
        .sp(L)
        .pad(printed(o.purpose3), R + 43)
        .pad(printed(o.payerModel), 7)
        .text(printed(o.payerReference));
    page += kLineFeed;
    page += kLineFeed;
    newLine(page).sp(L).pad(printed(o.recipient1), R + 50).text(printed(o.recipientAccount));
    newLine(page).sp(L).text(printed(o.recipient2));
    newLine(page).sp(L).text(printed(o.recipient3));
    newLine(page).sp(R + 43).pad(printed(o.recipientModel), 7).text(printed(o.recipientReference));
    page += kLineFeed;
    page += kLineFeed;
    Line last = newLine(page);
    last.sp(R + 16).text(printed(o.place)).text(",").text(shortDate(o.date)).sp(10);
    if (o.valueDate.isValid() && o.valueDate > kValueDateFrom)
        last.text(shortDate(o.valueDate));

    page += kFormFeed;
    return page;
}

void MatrixOrder::print(RawPrinter& printer, const QString& title) const {
    printer.printRaw(printerName, title, orderPage(*this));
}

QString orderJobTitle(const OrderRow& row) {
    return QStringLiteral("Virman ") + row.br;
}

int printOrders(RawPrinter& printer, const std::vector<OrderRow>& rows,
                const MatrixOrderOptions& options, int copies) {
    int jobs = 0;
    for (const OrderRow& row : rows) {
        if (copies <= 0)
            break;
        const MatrixOrder order = matrixOrder(row, options);
        const QByteArray page = orderPage(order);
        const QString title = orderJobTitle(row);
        for (int copy = 0; copy < copies; ++copy) {
            printer.printRaw(order.printerName, title, page);
            ++jobs;
        }
    }
    return jobs;
}
