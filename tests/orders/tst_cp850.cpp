/*
 * Checks the conversion of text to the printer's code page 850 bytes, toCp850(), and the
 * transliteration serbianLatin(). Tables of chosen texts fix the expected bytes; sweeps over whole
 * ranges then compare the result with a recorded table of Windows' conversion, with a separate
 * decoder and with the rule of one byte per character. windowsTable() serves both the chosen
 * Windows cases and the sweep, so the values written here and the golden file must agree. A change
 * to the conversion's own rules has to be made in the exceptions of the sweeps as well as in the
 * tables.
 */
#include "Cp850.h"
#include "Golden.h"
#include "TestMain.h"

#include <QHash>
#include <QStringDecoder>
#include <QTest>

namespace {

// golden/cp850-windows.txt: the byte of each character that Windows' conversion
// to code page 850 does not turn into "?".
QHash<int, char> windowsTable() {
    // An entry is a line of two hexadecimal numbers, character and byte, with one space between
    // them. A character absent from the map is one that Windows turns into "?", so callers look it
    // up with "?" as the default.
    QHash<int, char> out;
    for (const QByteArray& line : golden::read("orders/golden/cp850-windows.txt").split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Besides comments this skips the empty piece that split() leaves after a final line feed:
        // it has one field, not two.
        if (line.startsWith('#') || fields.size() != 2)
            continue;
        bool ok1 = false, ok2 = false;
        // Inserting before the check does no harm, since qFatal() ends the program on a bad
        // number.
        out.insert(fields[0].toInt(&ok1, 16), char(fields[1].toInt(&ok2, 16)));
        if (!ok1 || !ok2)
            qFatal("golden/cp850-windows.txt: bad line %s", line.constData());
    }
    return out;
}

} // namespace

// Qt Test runs the private slots; one whose name ends in _data fills the table for the slot of the
// same name, which then runs once for each row.
class TstCp850 : public QObject {
    Q_OBJECT
private slots:
    void conversion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ASCII unchanged")
            << "Beograd, 12-3 #$%&" << QByteArray("Beograd, 12-3 #$%&");
        QTest::newRow("control characters kept") << "a\tb" << QByteArray("a\tb");
        QTest::newRow("Serbian Latin folded")
            << QString::fromUtf8("ČčĆćŠšŽžĐđ") << QByteArray("CcCcSsZzDd");
        // The literals are split after \x8C and \x90 because the E and A that follow are
        // hexadecimal digits and would be read as part of the escape.
        QTest::newRow("default purpose with its Cyrillic A")
            << QString::fromUtf8("NAPLAT\xD0\x90 \xC4\x8C"
                                 "EKOVA GRA\xC4\x90"
                                 "ANA")
            << QByteArray("NAPLATA CEKOVA GRADANA");
        // Thirty letters give 33 bytes, because Љ, Њ and Џ take two each.
        QTest::newRow("Cyrillic capitals") << QString::fromUtf8("АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ")
                                           << QByteArray("ABVGDDEZZIJKLLjMNNjOPRSTCUFHCCDzS");
        QTest::newRow("Cyrillic small letters")
            << QString::fromUtf8("абвгдђежзијклљмнњопрстћуфхцчџш")
            << QByteArray("abvgddezzijklljmnnjoprstcufhccdzs");
        // The second letter of a digraph stays small even when the whole word is in capitals.
        QTest::newRow("digraph capitals in a capital word")
            << QString::fromUtf8("ЉУБА ЊЕГОШ ЏАК") << QByteArray("LjUBA NjEGOS DzAK");
        QTest::newRow("Cyrillic place") << QString::fromUtf8("Ниш") << QByteArray("Nis");
        // Unlike the Cyrillic letters, these have three forms each, and the case of both letters
        // is kept: DZ, Dz, dz.
        QTest::newRow("Latin digraph letters")
            << QString::fromUtf8("\u01C4\u01C5\u01C6\u01C7\u01C8\u01C9\u01CA\u01CB\u01CC")
            << QByteArray("DZDzdzLJLjljNJNjnj");
        QTest::newRow("Western letters of the code page")
            << QString::fromUtf8("éüßÇñøÆ") << QByteArray("\x82\x81\xE1\x80\xA4\x9B\x92");
        QTest::newRow("signs and lines of the code page")
            << QString::fromUtf8("£¥§°±µ¼─═█■\u00A0")
            << QByteArray("\x9C\xBE\xF5\xF8\xF1\xE6\xAC\xC4\xCD\xDB\xFE\xFF");
        QTest::newRow("missing from the code page")
            << QString::fromUtf8("€ Я Й") << QByteArray("? ? ?");
        // The ellipsis becomes a single dot, which keeps one byte per character. The expected
        // bytes are split after \xFF so that the zeros don't join the escape.
        QTest::newRow("quotes, dashes and spaces of typeset text")
            << QString::fromUtf8("„Alfa“ d.o.o. – ‚Beta’ — 1\u00A0000…")
            << QByteArray("\"Alfa\" d.o.o. - 'Beta' - 1\xFF"
                          "000.");
        QTest::newRow("other letters lose their marks")
            << QString::fromUtf8("ĀłŐŁń") << QByteArray("AlOLn");
        // Windows gives BEL, ESC, a line feed and a form feed for these.
        QTest::newRow("no control codes for symbols")
            << QString::fromUtf8("•←◙♀") << QByteArray("????");
        // The emoji is a surrogate pair, two QChars, yet it must give one "?" and not two.
        QTest::newRow("a letter beyond 16 bits is one question mark")
            << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b");
        QTest::newRow("stray surrogate")
            << (QString("a") + QChar(0xD800) + "b") << QByteArray("a?b");
        // A mark is joined to its letter before the lookup: e with U+0301 becomes é, which the
        // code page has as 0x82, while C with a caron falls back to a plain C.
        QTest::newRow("letters with combining marks")
            << QString::fromUtf8("C\u030Cac\u030Cak e\u0301") << QByteArray("Cacak \x82");
    }
    void conversion() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCp850(text), bytes);
    }

    // What Windows' conversion to code page 850 gives for each character
    // (WideCharToMultiByte(850, 0, ...) under Wine), and what the printer
    // gets. They differ only where the conversion's own rules come first.
    void windowsBytes_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QByteArray>("windows");
        QTest::addColumn<QByteArray>("bytes");
        const auto row = [](const char* name, const char* utf8, const char* windows,
                            const char* bytes) {
            QTest::newRow(name) << QString::fromUtf8(utf8) << QByteArray(windows)
                                << QByteArray(bytes);
        };
        row("U+201E low double quote", "„", "\x22", "\x22");
        row("U+201C left double quote", "“", "\x22", "\x22");
        row("U+201D right double quote", "”", "\x22", "\x22");
        row("U+2018 left single quote", "‘", "\x27", "\x27");
        row("U+2019 apostrophe", "’", "\x27", "\x27");
        row("U+201A low single quote", "‚", "\x27", "\x27");
        row("U+2013 en dash", "–", "\x2D", "\x2D");
        row("U+2014 em dash", "—", "\x2D", "\x2D");
        row("U+2026 ellipsis", "…", "\x2E", "\x2E");
        row("U+2212 minus sign", "−", "\x2D", "\x2D");
        row("U+00A0 no-break space", "\u00A0", "\xFF", "\xFF");
        // Typographic spaces don't all become a blank: this one and the thin space give "?", the
        // en space below gives 0x20.
        row("U+202F narrow no-break space", "\u202F", "?", "?");
        row("U+2009 thin space", "\u2009", "?", "?");
        row("U+2002 en space", "\u2002", "\x20", "\x20");
        row("U+00AB left guillemet", "«", "\xAE", "\xAE");
        row("U+00BB right guillemet", "»", "\xAF", "\xAF");
        row("U+00B4 acute accent", "´", "\xEF", "\xEF");
        row("U+20AC euro sign", "€", "?", "?");
        row("U+2022 bullet", "•", "\x07", "?");
        row("U+010C C caron", "Č", "C", "C");
        row("U+010D c caron", "č", "c", "c");
        row("U+0106 C acute", "Ć", "C", "C");
        row("U+0107 c acute", "ć", "c", "c");
        row("U+0160 S caron", "Š", "S", "S");
        row("U+0161 s caron", "š", "s", "s");
        row("U+017D Z caron", "Ž", "Z", "Z");
        row("U+017E z caron", "ž", "z", "z");
        row("U+0110 D stroke", "Đ", "D", "D");
        row("U+0111 d stroke", "đ", "d", "d");
        row("U+01C8 Lj digraph", "ǈ", "?", "Lj");
        row("U+0410 Cyrillic A", "А", "?", "A");
        row("U+0416 Cyrillic Zhe", "Ж", "?", "Z");
        row("U+0409 Cyrillic Lje", "Љ", "?", "Lj");
        row("U+040F Cyrillic Dzhe", "Џ", "?", "Dz");
        row("U+0448 Cyrillic sha", "ш", "?", "s");
        row("U+042F Cyrillic Ya", "Я", "?", "?");
        row("U+0419 Cyrillic short I", "Й", "?", "?");
    }
    void windowsBytes() {
        QFETCH(QString, character);
        QFETCH(QByteArray, windows);
        QFETCH(QByteArray, bytes);
        // The lookup below uses only the first UTF-16 unit, so a name typed with a combining mark
        // would test the wrong character.
        QCOMPARE(character.size(), 1);
        QCOMPARE(QByteArray(1, windowsTable().value(character.front().unicode(), '?')), windows);
        QCOMPARE(toCp850(character), bytes);
    }

    // Every character taken alone as Windows converts it (the table of
    // golden/cp850-windows.txt), except where the conversion's own rules
    // come first: Serbian Cyrillic in Latin letters, the digraph letters as
    // two, and "?" for a control code Windows gives for a symbol.
    void followsWindowsForEveryCharacter() {
        const QHash<int, char> windows = windowsTable();
        // A golden file cut short would turn expected bytes into "?"; this check reports it before
        // the comparison does.
        QVERIFY(windows.size() > 700);

        QStringList differ;
        for (int u = 1; u <= 0xFFFF; ++u) {
            const QChar ch(u);
            // Left out are the characters for which the Windows byte is not the expected result:
            // surrogates, letters that serbianLatin() changes and the nine Latin digraph letters.
            if (ch.isSurrogate() || serbianLatin(QString(ch)) != QString(ch) ||
                (u >= 0x01C4 && u <= 0x01CC))
                continue;
            char expected = windows.value(u, '?');
            // The limit of 0x80 lets real control characters such as the tab keep their code,
            // while the bullet's 0x07 becomes "?". The casts matter where char is signed: 0x82
            // would be negative there and count as a control code.
            if (u >= 0x80 && (uchar(expected) < 0x20 || uchar(expected) == 0x7F))
                expected = '?';
            const QByteArray got = toCp850(QString(ch));
            if (got != QByteArray(1, expected))
                differ << QStringLiteral("U+%1: %2 instead of %3")
                              .arg(u, 4, 16, QChar('0'))
                              .arg(QString::fromLatin1(got.toHex(' ')))
                              .arg(uchar(expected), 2, 16, QChar('0'));
        }
        // The differences are collected first, so that one run shows up to twenty of them.
        QVERIFY2(differ.isEmpty(), qPrintable(differ.mid(0, 20).join('\n')));
    }

    // Every character of the upper half, as an independent decoder of code
    // page 850 names it, comes back as its own byte.
    void wholeUpperHalf() {
        QStringDecoder decoder("IBM850");
        // A decoder asked for by name is valid only if Qt knows that name; without one the loop
        // would prove nothing.
        QVERIFY(decoder.isValid());
        for (int b = 0x80; b <= 0xFF; ++b) {
            // A full round trip: 0x82 is decoded to é, and é must give 0x82 again.
            const QString ch = decoder(QByteArray(1, char(b)));
            QCOMPARE(ch.size(), 1);
            QCOMPARE(toCp850(ch), QByteArray(1, char(b)));
        }
        // The lower half needs no decoder, as each code stands for itself, zero and the control
        // codes included.
        for (int b = 0; b < 0x80; ++b)
            QCOMPARE(toCp850(QString(QChar(b))), QByteArray(1, char(b)));
    }

    // Fixed columns rely on one byte per character: only the digraph
    // letters give two.
    void oneBytePerCharacter() {
        // Six Cyrillic and nine Latin letters. A new rule that gives two bytes must be added here,
        // and code that pads columns must measure converted text.
        const QString digraphs = QString::fromUtf8("ЉЊЏљњџ\u01C4\u01C5\u01C6\u01C7\u01C8\u01C9"
                                                   "\u01CA\u01CB\u01CC");
        // Stray surrogates and combining marks standing alone are included, and each must still
        // give one byte.
        for (int u = 0; u <= 0xFFFF; ++u) {
            const QChar ch(u);
            const int expected = digraphs.contains(ch) ? 2 : 1;
            if (toCp850(QString(ch)).size() != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1 gives %2 bytes")
                                     .arg(u, 4, 16, QChar('0'))
                                     .arg(toCp850(QString(ch)).size())));
        }
    }

    // Here the letters keep their marks: Ч gives Č, where toCp850() gives a plain C.
    void serbianLatinLetters_data() {
        QTest::addColumn<QString>("cyrillic");
        QTest::addColumn<QString>("latin");
        QTest::newRow("capitals") << QString::fromUtf8("АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ")
                                  << QString::fromUtf8("ABVGDĐEŽZIJKLLjMNNjOPRSTĆUFHCČDžŠ");
        QTest::newRow("small letters") << QString::fromUtf8("абвгдђежзијклљмнњопрстћуфхцчџш")
                                       << QString::fromUtf8("abvgdđežzijklljmnnjoprstćufhcčdžš");
        // Я is not a Serbian letter, so it passes through unchanged, as does text already in Latin
        // letters.
        QTest::newRow("other text kept")
            << QString::fromUtf8("Škola 12, Я") << QString::fromUtf8("Škola 12, Я");
    }
    void serbianLatinLetters() {
        QFETCH(QString, cyrillic);
        QFETCH(QString, latin);
        QCOMPARE(serbianLatin(cyrillic), latin);
    }
};

// The moc output is included at the end because the class with Q_OBJECT is defined in this source
// and not in a header.
TALIRO_TEST(TstCp850)
#include "tst_cp850.moc"
