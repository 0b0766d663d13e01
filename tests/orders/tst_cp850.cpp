#include "Cp850.h"
#include "TestMain.h"

#include <QStringDecoder>
#include <QTest>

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
        QTest::newRow("default purpose with its Cyrillic A")
            << QString::fromUtf8("NAPLAT\xD0\x90 \xC4\x8C"
                                 "EKOVA GRA\xC4\x90"
                                 "ANA")
            << QByteArray("NAPLATA CEKOVA GRADANA");
        QTest::newRow("Cyrillic capitals") << QString::fromUtf8("АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ")
                                           << QByteArray("ABVGDDEZZIJKLLjMNNjOPRSTCUFHCCDzS");
        QTest::newRow("Cyrillic small letters")
            << QString::fromUtf8("абвгдђежзијклљмнњопрстћуфхцчџш")
            << QByteArray("abvgddezzijklljmnnjoprstcufhccdzs");
        QTest::newRow("digraph capitals in a capital word")
            << QString::fromUtf8("ЉУБА ЊЕГОШ ЏАК") << QByteArray("LjUBA NjEGOS DzAK");
        QTest::newRow("Cyrillic place") << QString::fromUtf8("Ниш") << QByteArray("Nis");
        QTest::newRow("Latin digraph letters")
            << QString::fromUtf8("\u01C4\u01C5\u01C6\u01C7\u01C8\u01C9\u01CA\u01CB\u01CC")
            << QByteArray("DZDzdzLJLjljNJNjnj");
        QTest::newRow("Western letters of the code page")
            << QString::fromUtf8("éüßÇñøÆ") << QByteArray("\x82\x81\xE1\x80\xA4\x9B\x92");
        QTest::newRow("signs and lines of the code page")
            << QString::fromUtf8("£¥§°±µ¼─═█■\u00A0")
            << QByteArray("\x9C\xBE\xF5\xF8\xF1\xE6\xAC\xC4\xCD\xDB\xFE\xFF");
        QTest::newRow("missing from the code page")
            << QString::fromUtf8("€ Я ЙĀł“”") << QByteArray("? ? ?????");
        QTest::newRow("a letter beyond 16 bits is one question mark")
            << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b");
        QTest::newRow("stray surrogate")
            << (QString("a") + QChar(0xD800) + "b") << QByteArray("a?b");
        QTest::newRow("letters with combining marks")
            << QString::fromUtf8("C\u030Cac\u030Cak e\u0301") << QByteArray("Cacak \x82");
    }
    void conversion() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCp850(text), bytes);
    }

    // Every character of the upper half, as an independent decoder of code
    // page 850 names it, comes back as its own byte.
    void wholeUpperHalf() {
        QStringDecoder decoder("IBM850");
        QVERIFY(decoder.isValid());
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString ch = decoder(QByteArray(1, char(b)));
            QCOMPARE(ch.size(), 1);
            QCOMPARE(toCp850(ch), QByteArray(1, char(b)));
        }
        for (int b = 0; b < 0x80; ++b)
            QCOMPARE(toCp850(QString(QChar(b))), QByteArray(1, char(b)));
    }

    // Fixed columns rely on one byte per character: only the digraph
    // letters give two.
    void oneBytePerCharacter() {
        const QString digraphs = QString::fromUtf8("ЉЊЏљњџ\u01C4\u01C5\u01C6\u01C7\u01C8\u01C9"
                                                   "\u01CA\u01CB\u01CC");
        for (int u = 0; u <= 0xFFFF; ++u) {
            const QChar ch(u);
            const int expected = digraphs.contains(ch) ? 2 : 1;
            if (toCp850(QString(ch)).size() != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1 gives %2 bytes")
                                     .arg(u, 4, 16, QChar('0'))
                                     .arg(toCp850(QString(ch)).size())));
        }
    }

    void serbianLatinLetters_data() {
        QTest::addColumn<QString>("cyrillic");
        QTest::addColumn<QString>("latin");
        QTest::newRow("capitals") << QString::fromUtf8("АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ")
                                  << QString::fromUtf8("ABVGDĐEŽZIJKLLjMNNjOPRSTĆUFHCČDžŠ");
        QTest::newRow("small letters") << QString::fromUtf8("абвгдђежзијклљмнњопрстћуфхцчџш")
                                       << QString::fromUtf8("abvgdđežzijklljmnnjoprstćufhcčdžš");
        QTest::newRow("other text kept")
            << QString::fromUtf8("Škola 12, Я") << QString::fromUtf8("Škola 12, Я");
    }
    void serbianLatinLetters() {
        QFETCH(QString, cyrillic);
        QFETCH(QString, latin);
        QCOMPARE(serbianLatin(cyrillic), latin);
    }
};

TALIRO_TEST(TstCp850)
#include "tst_cp850.moc"
