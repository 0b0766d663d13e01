#include "Golden.h"
#include "IniFile.h"
#include "LocaleGuard.h"
#include "Settings.h"
#include "TestMain.h"
#include "Version.h"

#include "taliro_version.h"

#include <QLocale>
#include <QTest>

class TstSettings : public QObject {
    Q_OBJECT
private slots:
    void booleans_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("10") << "10" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("true is not 1") << "true" << true << false;
        QTest::newRow("empty keeps default true") << "" << true << true;
        QTest::newRow("empty keeps default false") << "" << false << false;
    }
    void booleans() {
        QFETCH(QString, text);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        QCOMPARE(ini::toBool(text, def), expected);
    }

    void integersAndNumbers() {
        QCOMPARE(ini::toInt(QStringLiteral("-7"), 0), -7);
        QCOMPARE(ini::toInt(QStringLiteral("3a"), 9), 9);
        QCOMPARE(ini::toInt(std::nullopt, 9), 9);
        // Written under a decimal comma, read under a decimal point: the default.
        QCOMPARE(ini::toNumber(QStringLiteral("7500,5"), 5000), 5000.0);
        QCOMPARE(ini::toNumber(QStringLiteral("7500.5"), 5000), 7500.5);
        QCOMPARE(ini::toNumber(QStringLiteral("abc"), 500), 500.0);
        QCOMPARE(ini::fromNumber(5000), QStringLiteral("5000"));
        QCOMPARE(ini::fromNumber(1234.5), QStringLiteral("1234.5"));
        const LocaleGuard comma(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        QCOMPARE(ini::fromNumber(1234.5), QStringLiteral("1234,5"));
        QCOMPARE(ini::toNumber(QStringLiteral("7500,5"), 5000), 7500.5);
        QCOMPARE(ini::toNumber(QStringLiteral("7.500,5"), 5000), 5000.0);
    }

    void readsEveryKey() {
        const IniFile f = IniFile::fromText(
            "[program]\nactivepage=3\nIdFirmeDef=7\nIdJediniceDef=8\nidBankaPMDef=9\n"
            "Height=700\nWidth=900\nBrKopija=3\nAutoFil=0\nWS=1\n"
            "[Opcije]\nCekLimitMax=7000\nCekLimitMin=100.25\nPrinter=1\nPrinterVir=2\n"
            "PrinterVirTip=0\nBrSpecUPozivu=0\nOznakaUPozivu=1\nKorekcijaDRealizacije=0\n"
            "ProveraBanke=1\nSvrhaPl=Naplata\nGrupisanjeSpec=0\nDesnaMarigina=40\n"
            "LevaMarigina=2\nPapir=-1\n"
            "[Dodatno]\nRokPrezentacije=15\nBrojRezervnihKopija=7\nIdFirmeSpecDef=6\n");
        const SettingsValues v = readSettings(f);
        QCOMPARE(v.activePage, 3);
        QCOMPARE(v.remembered.firm, 7);
        QCOMPARE(v.remembered.unit, 8);
        QCOMPARE(v.remembered.receivingBank, 9);
        QCOMPARE(v.remembered.specFirm, 6);
        QCOMPARE(v.height, 700);
        QCOMPARE(v.width, 900);
        QCOMPARE(v.brKopija, 3);
        QVERIFY(!v.autoFil);
        QVERIFY(v.maximized);
        QCOMPARE(v.cekLimitMax, 7000.0);
        QCOMPARE(v.cekLimitMin, 100.25);
        QCOMPARE(v.printer, 1);
        QCOMPARE(v.printerVir, 2);
        QCOMPARE(v.printerVirTip, 0);
        QVERIFY(!v.brSpecUPozivu);
        QVERIFY(v.oznakaUPozivu);
        QVERIFY(!v.korekcijaDRealizacije);
        QVERIFY(v.proveraBanke);
        QCOMPARE(v.svrhaPl, QStringLiteral("Naplata"));
        QVERIFY(!v.grupisanjeSpec);
        QCOMPARE(v.desnaMarigina, 40.0);
        QCOMPARE(v.levaMarigina, 2.0);
        QCOMPARE(v.papir, -1);
        QCOMPARE(v.rokPrezentacije, 15);
        QCOMPARE(v.brojRezervnihKopija, 7);
    }

    // A first run writes every key with its default, byte for byte: the 23
    // of [Program] and [Opcije] as they always were (the purpose of payment
    // keeps its Cyrillic A), then the section [Dodatno].
    void firstRunWritesEveryDefault() {
        IniFile f;
        writeSettings(f, readSettings(f));
        COMPARE_GOLDEN(f.toText(), "app/golden/defaults.ini");
        QCOMPARE(f.toText().count('='), 25);
        QVERIFY(f.toText().endsWith("LevaMarigina=0\r\n\r\n[Dodatno]\r\nRokPrezentacije=8\r\n"
                                    "BrojRezervnihKopija=30\r\n"));
        QVERIFY(f.toText().contains("NAPLAT\xD0\x90 "));
    }

    // The firm of the specifications is kept apart from the firm of the
    // next cheque. A file from before it had a key of its own gives it the
    // shared IdFirmeDef, and gains the key only once the two differ.
    void specificationFirmApartFromTheCheques() {
        IniFile f = IniFile::fromText("[Program]\r\nIdFirmeDef=7\r\nIdJediniceDef=8\r\n"
                                      "[Dodatno]\r\nRokPrezentacije=8\r\n");
        SettingsValues v = readSettings(f);
        QCOMPARE(v.remembered.firm, 7);
        QCOMPARE(v.remembered.specFirm, 7);
        writeSettings(f, v);
        QVERIFY(!f.toText().contains("IdFirmeSpecDef"));

        v.remembered.specFirm = 3; // a run for another firm
        writeSettings(f, v);
        QVERIFY(f.toText().contains("IdFirmeDef=7\r\n"));
        QVERIFY(f.toText().contains("[Dodatno]\r\nRokPrezentacije=8\r\nBrojRezervnihKopija=30\r\n"
                                    "IdFirmeSpecDef=3\r\n"));
        v = readSettings(f);
        QCOMPARE(v.remembered.firm, 7);
        QCOMPARE(v.remembered.specFirm, 3);

        // Once in the file, the key stays, also when the two agree again.
        v.remembered.specFirm = 7;
        writeSettings(f, v);
        QVERIFY(f.toText().contains("IdFirmeSpecDef=7\r\n"));
    }

    // The register's place: [Baza] is read when it stands in the file and
    // written back then; an office on baza.db gets no such section, also
    // after the server was set and cleared again in the same file.
    void registerPlaceOnlyWhenSet() {
        IniFile f =
            IniFile::fromText("[Baza]\r\nServer=racunovodstvo\r\nPort=5433\r\nIme=cekovi\r\n");
        SettingsValues v = readSettings(f);
        QCOMPARE(v.server, QStringLiteral("racunovodstvo"));
        QCOMPARE(v.port, 5433);
        QCOMPARE(v.databaseName, QStringLiteral("cekovi"));
        QCOMPARE(v.user, QString());
        writeSettings(f, v);
        QVERIFY(
            f.toText().contains("[Baza]\r\nServer=racunovodstvo\r\nPort=5433\r\nIme=cekovi\r\n"));
        QVERIFY(!f.toText().contains("Korisnik"));

        IniFile plain;
        SettingsValues d = readSettings(plain);
        QCOMPARE(d.server, QString());
        QCOMPARE(d.port, 5432);
        QCOMPARE(d.databaseName, QStringLiteral("taliro"));
        writeSettings(plain, d);
        QVERIFY(!plain.toText().contains("[Baza]"));
    }

    // Keys are replaced where they stand, new keys go to the end of their
    // section, and other keys, sections and comments stay.
    void existingFileKeepsItsShape() {
        IniFile f = IniFile::fromText(golden::read("app/golden/existing.ini"));
        SettingsValues v; // defaults
        writeSettings(f, v);
        COMPARE_GOLDEN(f.toText(), "app/golden/existing-after.ini");
    }

    // A file edited by hand in an old code page (here Windows-1250: 0xC8 is
    // "Č") keeps every line the program does not change byte for byte, its
    // own keys included when their values stay; a changed value is written
    // in UTF-8 on its line alone.
    void fileInAnotherEncodingKeepsItsBytes() {
        const QByteArray file =
            "; Pode\x9a"
            "avanja \x8a"
            "tampe\r\n"
            "[Program]\r\nActivePage=3\r\nIdFirmeDef=7\r\nIdJediniceDef=8\r\n"
            "idBankaPMDef=9\r\nWidth=900\r\nHeight=700\r\nBrKopija=3\r\nAutoFil=0\r\nWS=1\r\n"
            "[Opcije]\r\nCekLimitMax=7000\r\nCekLimitMin=100.25\r\nPrinter=1\r\n"
            "PrinterVir=2\r\nPrinterVirTip=0\r\nPapir=-1\r\nBrSpecUPozivu=0\r\n"
            "OznakaUPozivu=1\r\nKorekcijaDRealizacije=0\r\nProveraBanke=1\r\n"
            "SvrhaPl=NAPLATA \xC8"
            "EKOVA\r\nGrupisanjeSpec=0\r\nDesnaMarigina=40\r\n"
            "LevaMarigina=2\r\n"
            "[Dodatno]\r\nRokPrezentacije=10\r\nBrojRezervnihKopija=7\r\n"
            "[Ra\xe8"
            "unovodstvo]\r\nPartner=\xC8"
            "a\xe8"
            "ak\r\n";
        IniFile f = IniFile::fromText(file);
        SettingsValues v = readSettings(f);
        writeSettings(f, v);
        QCOMPARE(f.toText(), file);

        v.cekLimitMax = 8000;
        writeSettings(f, v);
        QByteArray expected = file;
        expected.replace("CekLimitMax=7000", "CekLimitMax=8000");
        QCOMPARE(f.toText(), expected);

        v.svrhaPl = QStringLiteral("NAPLATA ČEKOVA");
        writeSettings(f, v);
        expected.replace("SvrhaPl=NAPLATA \xC8"
                         "EKOVA",
                         "SvrhaPl=NAPLATA \xC4\x8C"
                         "EKOVA");
        QCOMPARE(f.toText(), expected);
    }

    // Line ends of every kind, a byte-order mark and a last line without a
    // line end are kept; added keys take the file's own line end.
    void lineEndsAndMarkKept() {
        const QByteArray file = "\xEF\xBB\xBF[Program]\nActivePage=1\r\n[Drugo]\nX=1";
        IniFile f = IniFile::fromText(file);
        QCOMPARE(f.value("Program", "ActivePage").value(), QStringLiteral("1"));
        f.setValue("Program", "ActivePage", "1");
        QCOMPARE(f.toText(), file);
        f.setValue("Drugo", "Y", "2");
        QCOMPARE(f.toText(),
                 QByteArray("\xEF\xBB\xBF[Program]\nActivePage=1\r\n[Drugo]\nX=1\nY=2\n"));
    }

    void osNames_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("name");
        QTest::newRow("1.1") << "1.1"
                             << "1.01";
        QTest::newRow("1.4") << "1.4"
                             << "1.04";
        QTest::newRow("2.3") << "2.3"
                             << "2.03";
        QTest::newRow("2.11") << "2.11"
                              << "2.11";
        QTest::newRow("3.10") << "3.10"
                              << "3.1 or Windows NT 3.1";
        QTest::newRow("3.11") << "3.11"
                              << "for Workgroups 3.11";
        QTest::newRow("3.50") << "3.50"
                              << "NT 3.5";
        QTest::newRow("4.0") << "4.0"
                             << "95 or Windows NT 4.0";
        QTest::newRow("4.10") << "4.10"
                              << "98";
        QTest::newRow("4.90") << "4.90"
                              << "ME";
        QTest::newRow("5.0") << "5.0"
                             << "2000";
        QTest::newRow("5.2") << "5.2"
                             << "XP Professional x64";
        QTest::newRow("6.0") << "6.0"
                             << "Vista";
        QTest::newRow("6.1") << "6.1"
                             << "7";
        QTest::newRow("6.3") << "6.3"
                             << "8.1";
        QTest::newRow("10.0") << "10.0"
                              << "10";
        QTest::newRow("11.0") << "11.0"
                              << "(unknown)";
        QTest::newRow("6.4") << "6.4"
                             << "(unknown)";
    }
    void osNames() {
        QFETCH(QString, version);
        QFETCH(QString, name);
        QCOMPARE(windowsVersionName(version), name);
    }

    void caption() {
        const VersionRecord v = readVersionRecord();
        QCOMPARE(v.fileVersion, QStringLiteral(TALIRO_FILE_VERSION));
        QCOMPARE(v.productName, QStringLiteral("TALIRO APP"));
        QCOMPARE(v.companyName, QStringLiteral("Vandrel"));
        QCOMPARE(windowCaption(v, QStringLiteral("Windows 10")),
                 QStringLiteral("TALIRO APP - v." TALIRO_FILE_VERSION "  [Windows 10]"));
        QVERIFY(!operatingSystemName().isEmpty());
    }
};

TALIRO_TEST(TstSettings)
#include "tst_settings.moc"
