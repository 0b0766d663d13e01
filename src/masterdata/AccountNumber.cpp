/*
 * Checks account numbers and brings them to one written form. The dashes are dropped, the text is
 * cut into bank, account and control parts, the account part is padded, and the control digits are
 * computed again and compared with the typed ones. The functions share no state and report a bad
 * account through their result.
 */
#include "AccountNumber.h"

namespace {

// The leading characters of the text as an unsigned decimal number; anything
// that is not a plain run of digits counts as 0. A sign is not a digit: a
// signed head would keep its length and never let the loop end.
qint64 headValue(QStringView head) {
    if (head.isEmpty())
        return 0;
    qint64 v = 0;
    for (QChar c : head) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return 0;
        v = v * 10 + (u - u'0');
    }
    return v;
}

} // namespace

int ModOfDecimalText(const QString& digits, int modulus) {
    if (modulus == 0)
        return 0;
    // One digit more than the modulus has, so a remainder leaves room for at least one new digit
    // and a longer text shrinks at each step. For 97, k is 3: 12345 becomes 2645, then 705, then
    // 26, the result.
    const int k = int(QString::number(modulus).size()) + 1;
    QString s = digits;
    qint64 r = 0;
    for (;;) {
        r = headValue(QStringView(s).left(k)) % modulus;
        const QString rest = QString::number(r);
        s = rest + s.mid(k);
        if (s == rest)
            return int(r);
    }
}

QString PadNumberLeft(qint64 value, int width, QChar pad) {
    if (value < 0) {
        // The magnitude through unsigned arithmetic, so the lowest value has one too.
        const quint64 magnitude = 0 - quint64(value);
        const QString digits = QString::number(magnitude);
        QString padded = digits.size() < width - 1
                             ? QString(width - 1 - digits.size(), pad) + digits
                             : digits.left(std::max(width - 1, 0));
        return QLatin1Char('-') + padded;
    }
    QString digits = QString::number(value);
    if (digits.size() < width)
        return QString(width - digits.size(), pad) + digits;
    return digits.left(std::max(width, 0));
}

QString AccountControlDigits(const QString& text) {
    QString digits;
    digits.reserve(text.size() * 2 + 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digits += c;
        else if (u >= u'a' && u <= u'z')
            digits += QString::number(int(u - u'a') + 10);
        else if (u >= u'A' && u <= u'Z')
            digits += QString::number(int(u - u'A') + 10);
    }
    // Two zeros hold the place of the control digits. The remainder lies in 0 to 96, so 98 minus
    // it is 2 to 98 and fits two digits; bank 160 with account 0000000123456 leaves 44 and gives
    // 54.
    digits += QStringLiteral("00");
    return PadNumberLeft(98 - ModOfDecimalText(digits, 97), 2, QLatin1Char('0'));
}

std::optional<QString> canonicalAccount(const QString& typed) {
    QString s = typed;
    s.remove(QLatin1Char('-'));
    const int len = int(s.size());
    const QString bank = s.left(3);
    const QString control = s.mid(std::max(len - 2, 0), 2);
    // With five characters or fewer nothing is left for the account part, which then becomes
    // thirteen zeros; a part longer than thirteen is not cut.
    QString account = len > 5 ? s.mid(3, len - 5) : QString();
    if (account.size() < 13)
        account = QString(13 - account.size(), QLatin1Char('0')) + account;
    if (AccountControlDigits(bank + account) != control)
        return std::nullopt;
    return bank + QLatin1Char('-') + account + QLatin1Char('-') + control;
}

QString accountKey(const QString& text) {
    QString s = text.toUpper();
    s.remove(QLatin1Char(' '));
    if (auto canonical = canonicalAccount(s))
        return *canonical;
    return s;
}

QString bankCodeOfAccount(const QString& bankAccount) {
    return bankAccount.mid(4, 3);
}

AccountCheckResult checkAccountForBank(const QString& typed, const QString& bankAccount) {
    // Compared as typed, with the dashes still in, so 16-0 at the start does not match bank 160.
    if (typed.left(3) != bankCodeOfAccount(bankAccount))
        return {AccountCheck::WrongBank, QString()};
    if (auto canonical = canonicalAccount(typed))
        return {AccountCheck::Ok, *canonical};
    return {AccountCheck::WrongControlDigits, QString()};
}
