#include "TestMain.h"
#include "AccountNumber.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(AccountCheck)

namespace {

// The remainder computed digit by digit, as a reference for the stepping one.
int referenceMod(const QString& digits, int m) {
    int r = 0;
    for (QChar c : digits)
        r = (r * 10 + (c.unicode() - u'0')) % m;
    return r;
}

QString randomText(QRandomGenerator& rng) {
    static const QString alphabet =
        QStringLiteral("0123456789------    abcxyzABCXYZ.šđčćžŠĐČĆŽ\t_/+");
    const int kind = rng.bounded(10);
    int length = kind == 0 ? 0 : kind == 1 ? rng.bounded(200, 2000) : rng.bounded(1, 30);
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i) {
        // Mostly digits and dashes, as accounts are typed.
        if (rng.bounded(3) != 0)
            s += QChar(u'0' + rng.bounded(10));
        else
            s += alphabet.at(rng.bounded(int(alphabet.size())));
    }
    return s;
}

} // namespace

class TstAccountNumber : public QObject {
    Q_OBJECT
private slots:
    // The check made when an account is typed for a chosen bank: the bank code
    // first (raw first three characters against characters 5 to 7 of the
    // bank's own account), then the control digits.
    void checkForBank_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bankAccount");
        QTest::addColumn<AccountCheck>("status");
        QTest::addColumn<QString>("result");
        // canonicalAccount alone agrees wherever the bank check passes; where it
        // fails, the digits may still be right.
        const QString b160 = QStringLiteral("908-16001-87");
        const QString canon = QStringLiteral("160-0000000123456-54");
        using A = AccountCheck;

        QTest::newRow("dashed") << "160-123456-54" << b160 << A::Ok << canon;
        QTest::newRow("without dashes") << "16012345654" << b160 << A::Ok << canon;
        // The bank check reads the first three characters as typed, dashes and all.
        QTest::newRow("dashes everywhere")
            << "1-6-0-1-2-3-4-5-6-5-4" << b160 << A::WrongBank << QString();
        QTest::newRow("already canonical") << canon << b160 << A::Ok << canon;
        QTest::newRow("wrong control digits")
            << "160-123456-55" << b160 << A::WrongControlDigits << QString();
        QTest::newRow("bank 205") << "205-9876543210-61"
                                  << "908-20501-00" << A::Ok << "205-0009876543210-61";
        QTest::newRow("bank 265, remainder 94")
            << "265-1-04"
            << "908-26501-00" << A::Ok << "265-0000000000001-04";
        QTest::newRow("other bank's account")
            << "170-123456-54" << b160 << A::WrongBank << QString();
        // 14 characters and more are kept whole: the bank code moves left.
        QTest::newRow("account part of 14+ digits")
            << "160-00000000000000123456-54" << b160 << A::WrongControlDigits << QString();
        QTest::newRow("exactly 13 digits, not padded")
            << "1600000000123456-54" << b160 << A::Ok << canon;
        QTest::newRow("spaces stay and count")
            << "160 123456 54" << b160 << A::WrongControlDigits << QString();
        QTest::newRow("lower-case letter kept as typed")
            << "160-12345a-02" << b160 << A::Ok << "160-000000012345a-02";
        QTest::newRow("upper-case letter, same digits")
            << "160-12345A-02" << b160 << A::Ok << "160-000000012345A-02";
        QTest::newRow("three characters") << "173"
                                          << "908-17301-00" << A::Ok << "173-0000000000000-73";
        QTest::newRow("two characters, short bank code")
            << "12"
            << "908-12" << A::WrongControlDigits << QString();
        QTest::newRow("remainder 96 gives 02")
            << "160-57-02" << b160 << A::Ok << "160-0000000000057-02";
        QTest::newRow("remainder 0 gives 98")
            << "160-25-98" << b160 << A::Ok << "160-0000000000025-98";
        QTest::newRow("remainder 89 gives 09")
            << "160-87-09" << b160 << A::Ok << "160-0000000000087-09";
        QTest::newRow("leading space fails the bank")
            << " 160-123456-54" << b160 << A::WrongBank << QString();
        QTest::newRow("dash after two digits fails the bank")
            << "16-0123456-54" << b160 << A::WrongBank << QString();
        QTest::newRow("empty field fails the bank") << "" << b160 << A::WrongBank << QString();
        // A bank that is gone reads an empty account: an empty code.
        QTest::newRow("missing bank, empty field") << ""
                                                   << "" << A::WrongControlDigits << QString();
        QTest::newRow("missing bank, typed account") << "160-123456-54"
                                                     << "" << A::WrongBank << QString();
    }
    void checkForBank() {
        QFETCH(QString, typed);
        QFETCH(QString, bankAccount);
        QFETCH(AccountCheck, status);
        QFETCH(QString, result);
        const AccountCheckResult r = checkAccountForBank(typed, bankAccount);
        QCOMPARE(r.status, status);
        QCOMPARE(r.account, result);
        // The control-digit step alone agrees with the combined check.
        if (status != AccountCheck::WrongBank)
            QCOMPARE(canonicalAccount(typed).value_or(QString()), result);
    }

    // The control digits alone, whatever the bank part.
    void normalize_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        const QString canon = QStringLiteral("160-0000000123456-54");
        QTest::newRow("dashes everywhere") << "1-6-0-1-2-3-4-5-6-5-4" << canon;
        QTest::newRow("dash after two digits") << "16-0123456-54" << canon;
        QTest::newRow("leading space") << " 160-123456-54" << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("two characters that pass") << "19"
                                                  << "19-0000000000000-19";
        QTest::newRow("one character") << "5" << QString();
    }
    void normalize() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QCOMPARE(canonicalAccount(typed).value_or(QString()), result);
    }

    void helpers() {
        QCOMPARE(ModOfDecimalText(QStringLiteral("160000000012345600"), 97), 44);
        QCOMPARE(ModOfDecimalText(QString(), 97), 0);
        QCOMPARE(ModOfDecimalText(QStringLiteral("5"), 97), 5);
        QCOMPARE(AccountControlDigits(QStringLiteral("1600000000123456")), QStringLiteral("54"));
        QCOMPARE(AccountControlDigits(QStringLiteral("160000000000005a")),
                 AccountControlDigits(QStringLiteral("160000000000005A")));
        // Letters count as 10 (A) to 35 (Z): "A" is the number 10.
        QCOMPARE(AccountControlDigits(QStringLiteral("A")), AccountControlDigits("10"));
        // Anything that is not an ASCII letter or digit is skipped.
        QCOMPARE(AccountControlDigits(QStringLiteral("1 6.0š")), AccountControlDigits("160"));
        QCOMPARE(PadNumberLeft(5, 2, u'0'), QStringLiteral("05"));
        QCOMPARE(PadNumberLeft(98, 2, u'0'), QStringLiteral("98"));
        QCOMPARE(PadNumberLeft(123, 2, u'0'), QStringLiteral("12"));
        QCOMPARE(PadNumberLeft(-5, 3, u'0'), QStringLiteral("-05"));
        QCOMPARE(PadNumberLeft(-123, 3, u'0'), QStringLiteral("-12"));
        QCOMPARE(PadNumberLeft(std::numeric_limits<qint64>::min(), 4, u'0'),
                 QStringLiteral("-922"));
        QCOMPARE(bankCodeOfAccount(QStringLiteral("908-16001-87")), QStringLiteral("160"));
        QCOMPARE(bankCodeOfAccount(QStringLiteral("908-1")), QStringLiteral("1"));
        QCOMPARE(bankCodeOfAccount(QString()), QString());
    }

    // A sign in a piece once kept the text from getting shorter: the loop
    // never ended. Such a piece counts as 0 now.
    void signedPieceEnds() {
        QCOMPARE(ModOfDecimalText(QStringLiteral("-12345"), 97), 345 % 97);
        QCOMPARE(ModOfDecimalText(QStringLiteral("+1234"), 97), 34);
        QCOMPARE(ModOfDecimalText(QStringLiteral("123"), 0), 0);
    }

    void randomTexts() {
        QRandomGenerator rng(20250315);
        int passed = 0;
        for (int i = 0; i < 20000; ++i) {
            const QString text = randomText(rng);

            const QString digits = AccountControlDigits(text);
            QVERIFY2(digits.size() == 2 && digits.at(0).isDigit() && digits.at(1).isDigit(),
                     qPrintable(text));
            const int value = digits.toInt();
            QVERIFY2(value >= 2 && value <= 98, qPrintable(text));

            // The stepping remainder equals the plain one on any digit text.
            QString onlyDigits;
            for (QChar c : text)
                if (c >= u'0' && c <= u'9')
                    onlyDigits += c;
            QCOMPARE(ModOfDecimalText(onlyDigits, 97), referenceMod(onlyDigits, 97));
            // Any other text ends too, with a remainder in range.
            const int r = ModOfDecimalText(text, 97);
            QVERIFY(r >= 0 && r < 97);

            const auto canonical = canonicalAccount(text);
            checkAccountForBank(text, QStringLiteral("908-16001-87"));
            if (!canonical)
                continue;
            ++passed;
            // A result with its three-character bank code is its own canonical
            // form. (Two characters are split into overlapping pieces; "19" is
            // the one such text that passes, and its result reads differently.)
            if (canonical->indexOf(u'-') == 3)
                QCOMPARE(canonicalAccount(*canonical), canonical);
            QVERIFY(canonical->size() >= 19);
        }
        // Random texts pass now and then (1 in 100 or so); some must have.
        QVERIFY(passed > 0);

        // Valid accounts built from random digits always pass, also re-typed
        // without dashes.
        for (int i = 0; i < 2000; ++i) {
            const QString bank = QString::number(rng.bounded(100, 1000));
            const QString part =
                QString::number(rng.bounded(1, 1000000000)).rightJustified(13, u'0');
            const QString account = bank + u'-' + part + u'-' + AccountControlDigits(bank + part);
            QCOMPARE(canonicalAccount(account), account);
            QCOMPARE(canonicalAccount(QString(account).remove(u'-')), account);
        }
    }

    // The user guide shows the forms of one account that the duplicate check
    // takes as the same; each must be so for the program.
    void helpNamesOneAccountAsTheProgramDoes() {
        QFile help(QStringLiteral(TALIRO_TESTS_DIR "/../resources/help/help.html"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(help.readAll()).simplified();
        const QRegularExpression sameAccount(
            QStringLiteral("\\(([0-9-]+), ([0-9-]+) i ([0-9-]+) su isti račun\\)"));
        const QRegularExpressionMatch m = sameAccount.match(text);
        QVERIFY2(m.hasMatch(), "the guide does not show which forms are one account");
        const auto first = canonicalAccount(m.captured(1));
        QVERIFY(first.has_value());
        for (int i = 2; i <= 3; ++i)
            QCOMPARE(canonicalAccount(m.captured(i)), first);
    }
};

TALIRO_TEST(TstAccountNumber)
#include "tst_accountnumber.moc"
