#pragma once

#include <QString>
#include <optional>

// Domestic bank account numbers: a three-character bank code, the account
// part padded with zeros to thirteen characters, and two control digits by
// ISO/IEC 7064 MOD 97-10, written with dashes: 160-0000000123456-54.
//
// Dashes are ignored wherever they are typed; no other character is removed,
// so a blank or a dot keeps its place and takes part in the check.

// Remainder of the decimal number written in `digits` divided by `modulus`,
// computed a few digits at a time so any length works. A piece that is not a
// plain run of digits counts as 0 in its step; an empty text, or a modulus of
// 0, gives 0.
int ModOfDecimalText(const QString& digits, int modulus);

// `value` in decimal, left-padded with `pad` to `width`; a longer number is
// cut to its first `width` characters, a negative one is "-" followed by its
// absolute value padded to `width` - 1.
QString PadNumberLeft(qint64 value, int width, QChar pad);

// The two MOD 97-10 control digits of `text` (bank part followed by the
// padded account part): letters count as 10 (A) to 35 (Z), other characters
// that are not digits are skipped.
QString AccountControlDigits(const QString& text);

// The canonical form of a typed account, or nothing when its control digits
// are wrong.
std::optional<QString> canonicalAccount(const QString& typed);

// An account as the warning about a cheque entered twice compares it: blanks
// and letter case aside, and in canonical form wherever what is left is a
// valid account, so 160-123456-54 and 160-0000000123456-54 are one account
// even where they are stored as typed. Text that is no valid account is
// compared as it is written.
QString accountKey(const QString& text);

// Characters 5 to 7 of a bank's own account number (908-16001-87 gives 160);
// shorter, or empty, when the stored number is shorter.
QString bankCodeOfAccount(const QString& bankAccount);

// The two checks made when an account is typed for a chosen bank, in order.
enum class AccountCheck { Ok, WrongBank, WrongControlDigits };
struct AccountCheckResult {
    AccountCheck status;
    QString account; // canonical form when status is Ok, else empty
};
AccountCheckResult checkAccountForBank(const QString& typed, const QString& bankAccount);
