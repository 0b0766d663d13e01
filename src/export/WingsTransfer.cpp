/*
 * Builds the import text by joining fixed byte runs around two values, the partner and the amount.
 * blockLead makes the part up to the amount, and append adds the amount and the closing lines
 * behind it. The writer keeps its buffer larger than the text: length_ marks where the text ends,
 * put writes there, and what lies beyond is spare. take cuts the spare part off, hands the buffer
 * over and leaves the writer ready for a new text.
 */
#include "WingsTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace wings {
namespace {

// The fixed lines around the two values of a block: lines 1 to 3 and the
// key of line 4, lines 5 to 45 and the key of line 46, lines 47 to 56.
const QByteArray kHead = QByteArrayLiteral("doc=PAR\r\n"
                                           "doc=PAR\r\n"
                                           "exc=\r\n"
                                           "par=");
// Opens with the CR LF that ends the partner's line and stops right after "pot=", so the amount
// must follow with nothing between.
const QByteArray kMiddle = QByteArrayLiteral("\r\n"
                                             "sif=\r\n"
                                             "par2=\r\n"
                                             "adr1=\r\n"
                                             "adr2=\r\n"
                                             "adr3=\r\n"
                                             "tel=\r\n"
                                             "tel2=\r\n"
                                             "mob=\r\n"
                                             "rac=\r\n"
                                             "kon=\r\n"
                                             "kd=X\r\n"
                                             "rab=0.000\r\n"
                                             "rabu=0.000\r\n"
                                             "idu=\r\n"
                                             "mail=\r\n"
                                             "rv=\r\n"
                                             "kom=\r\n"
                                             "reg=\r\n"
                                             "pib=\r\n"
                                             "ugo=\r\n"
                                             "dugo=\r\n"
                                             "ugon=0\r\n"
                                             "ugov=0.000\r\n"
                                             "izj=\r\n"
                                             "idat=  .  .  \r\n"
                                             "tol=\r\n"
                                             "lim=0.00\r\n"
                                             "kat=\r\n"
                                             "km=0\r\n"
                                             "mb=\r\n"
                                             "kla=\r\n"
                                             "kk=\r\n"
                                             "rp=0\r\n"
                                             "begin rac\r\n"
                                             "end rac\r\n"
                                             "end\r\n"
                                             "begins\r\n"
                                             "ak=\r\n"
                                             "kd=X\r\n"
                                             "dok=-\r\n"
                                             "dug=0.000\r\n"
                                             "pot=");
// The leading CR LF ends the amount's line; the last one lets the next block start on a line of
// its own.
const QByteArray kTail = QByteArrayLiteral("\r\n"
                                           "mar=\r\n"
                                           "sek=\r\n"
                                           "pro=\r\n"
                                           "dim3=\r\n"
                                           "dim4=\r\n"
                                           "txt=\r\n"
                                           "kepu=\r\n"
                                           "kon=\r\n"
                                           "vdat=  .  .  \r\n"
                                           "ends\r\n");

// Writes the amount into buf (at least 32 characters) and returns its length.
// Cents are rounded half away from zero, as the lists round money.
qsizetype formatAmount(double amount, char* buf) {
    // 0.125 becomes 12.5 and rounds to 13 cents, written 0.13; -0.125 gives -0.13.
    const double cents = std::round(amount * 100.0);
    // The comparison is negated because each comparison with a NaN is false; written as >= it
    // would let a NaN through to the integer conversion below.
    if (!(std::fabs(cents) < 9.0e15)) { // beyond exact integers, or not a number
        const QByteArray s = QByteArray::number(cents / 100.0, 'f', 2);
        // The cap keeps the copy inside the caller's 32 characters.
        const qsizetype n = std::min<qsizetype>(s.size(), 31);
        std::memcpy(buf, s.constData(), size_t(n));
        return n;
    }
    long long c = static_cast<long long>(cents);
    // The sign is set aside so that % gives digits from 0 to 9. It is taken from the rounded
    // cents, so -0.001 is written 0.00, without a minus.
    const bool negative = c < 0;
    if (negative)
        c = -c;
    // Digits come out last first: 123450 cents fill rev with "05.4321", which the last loop turns
    // round to 1234.50. At most 16 digits and the point are stored.
    char rev[24];
    int n = 0;
    rev[n++] = char('0' + c % 10);
    c /= 10;
    rev[n++] = char('0' + c % 10);
    c /= 10;
    rev[n++] = '.';
    // Runs at least once, so 5 cents get their zero before the point: 0.05.
    do {
        rev[n++] = char('0' + c % 10);
        c /= 10;
    } while (c > 0);
    qsizetype len = 0;
    if (negative)
        buf[len++] = '-';
    while (n > 0)
        buf[len++] = rev[--n];
    return len;
}

} // namespace

QByteArray blockLead(QStringView partner) {
    return kHead + partner.toUtf8() + kMiddle;
}

// `from` must not point into out_, since growing may move the bytes.
void TransferWriter::put(const char* from, qsizetype n) {
    // out_.size() is the room, not the length of the text. An empty writer given 500 bytes grows
    // to 4596; once the buffer is large, doubling takes over and keeps the number of moves small.
    if (length_ + n > out_.size())
        out_.resize(std::max<qsizetype>(2 * out_.size(), length_ + n + 4096));
    std::memcpy(out_.data() + length_, from, size_t(n));
    length_ += n;
}

void TransferWriter::append(const QByteArray& lead, double amount) {
    char buf[32];
    put(lead.constData(), lead.size());
    // formatAmount fills buf while the arguments are worked out, so put already finds the finished
    // digits there.
    put(buf, formatAmount(amount, buf));
    put(kTail.constData(), kTail.size());
}

QByteArray TransferWriter::take() {
    out_.truncate(length_);
    out_.squeeze(); // gives the unused end back without copying the text
    // Must go back to zero together with the emptied buffer, or the next block would be written
    // behind a gap.
    length_ = 0;
    return std::exchange(out_, QByteArray());
}

} // namespace wings
