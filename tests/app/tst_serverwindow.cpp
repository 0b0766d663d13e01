#include "FakeInteraction.h"
#include "FixedClock.h"
#include "IniFile.h"
#include "ListPrinters.h"
#include "MainWindow.h"
#include "OptionsTab.h"
#include "PgServer.h"
#include "ProgramWindow.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "RegisterView.h"
#include "StandInServer.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The program started over a program directory whose Opcije.ini names a
// server: its run and its main window (none when the start ended).
struct Start {
    // `baza`: the section's lines; none: the file as it stands.
    Start(const QString& dir, const QByteArray& baza, const QStringList& passwords = {},
          const std::function<void(FakeInteraction&)>& answers = {}) {
        if (!baza.isEmpty()) {
            QFile f(QDir(dir).filePath("Opcije.ini"));
            if (f.open(QIODevice::WriteOnly))
                f.write("[Baza]\r\n" + baza);
        }
        for (const QString& p : passwords)
            ui.answerPassword(p);
        if (answers)
            answers(ui);
        printers.names = {"Laser A"};
        printers.papers = {{"A4"}};
        program = std::make_unique<ProgramWindow>(ui, clock, printers, rawPrinter, shell, dir);
        window = program->window.get();
    }
    bool started() const { return program->started(); }
    // The window goes and the run ends, as when the user closes the program.
    void end() {
        window = nullptr;
        program->end();
    }
    FakeInteraction ui;
    FixedClock clock{QDate(2025, 3, 15)};
    ListPrinters printers;
    RecordingShell shell;
    RecordingRawPrinter rawPrinter;
    std::unique_ptr<ProgramWindow> program;
    MainWindow* window = nullptr;
};

QByteArray baza(const QString& host, int port, const QString& database,
                const QByteArray& more = {}) {
    return "Server=" + host.toUtf8() + "\r\nPort=" + QByteArray::number(port) +
           "\r\nIme=" + database.toUtf8() + "\r\nKorisnik=taliro\r\n" + more;
}

// The Info tab shown, and what it says of the connection.
QString infoLink(MainWindow& w) {
    w.pages()->setCurrentWidget(w.findChild<QWidget*>("infoPage"));
    auto* label = w.findChild<QLabel*>("serverLinkLabel");
    return label && label->isVisibleTo(&w) ? label->text() : QStringLiteral("(no line)");
}

const QString kTyped = QStringLiteral("Tajna-lozinka-77");

} // namespace

// The program's start on a server on the network: encrypted by default, the
// options tab's two keys, and a server that does not give what they ask.
class TstServerWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PgServer::listenOnLoopback(); }

    // A stand-in on the network that refuses TLS and would ask for the
    // password in clear text: the start ends with a message that says what
    // to change, the user is not asked for a password, and the stand-in
    // gets nothing typed.
    void standInEndsTheStart() {
        StandInServer standIn;
        QVERIFY(standIn.isListening());
        QTemporaryDir dir;
        Start s(dir.path(), baza("127.0.0.1", standIn.port(), "cekovi"), {kTyped, kTyped, kTyped});
        QVERIFY(!s.started());
        QCOMPARE(s.ui.texts("password"), QStringList());
        const QStringList shown = s.ui.texts("message");
        QCOMPARE(shown.size(), 1);
        QVERIFY2(
            shown.first().startsWith(
                QStringLiteral("Server baze 127.0.0.1:%1/cekovi ne podržava šifrovanu vezu (TLS)")
                    .arg(standIn.port())) &&
                shown.first().contains("ssl = on") && shown.first().contains("SslMode") &&
                shown.first().endsWith("Program će biti ugašen."),
            qPrintable(shown.first()));
        QVERIFY(!standIn.received().contains(kTyped.toUtf8()));
    }

    // The Info tab says whether the connection is encrypted: over the
    // network it is (TLS, the mode in force); on the server's socket on
    // this PC it is not, and says so.
    void infoTabSaysWhetherEncrypted_data() {
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("says");
        QTest::newRow("network") << true << "Veza sa serverom: šifrovana (TLS 1.3, require)";
        QTest::newRow("socket") << false
                                << "Veza sa serverom: nešifrovana (soket na ovom računaru)";
    }
    void infoTabSaysWhetherEncrypted() {
        FETCH_SERVER();
        QFETCH(bool, network);
        QFETCH(QString, says);
        PgServer& server = *PgServer::instance();
        ConnectionSettings reg = server.newDatabase();
        if (network)
            reg = server.overLoopback(reg);
        QTemporaryDir dir;
        Start s(dir.path(), baza(reg.host, reg.port, reg.database), {server.loopbackPassword()});
        QVERIFY2(s.started(), qPrintable(s.ui.texts().join(" | ")));
        QCOMPARE(infoLink(*s.window), says);
    }

    // The options tab edits SslMode (libpq's four words and the default)
    // and SslRootCert, written to Opcije.ini at the end and used by the
    // next start: verify-full with another CA ends the start, saying what
    // to change; with the server's CA, named beside the program, it starts.
    void optionsTabSetsVerification() {
        FETCH_SERVER();
        PgServer& server = *PgServer::instance();
        const ConnectionSettings reg = server.overLoopback(server.newDatabase());
        QTemporaryDir dir;
        QVERIFY(QFile::copy(server.caCertificate(), dir.filePath("kancelarija-ca.crt")));
        {
            Start s(dir.path(), baza(reg.host, reg.port, reg.database), {reg.password});
            QVERIFY2(s.started(), qPrintable(s.ui.texts().join(" | ")));
            s.window->show();
            QTRY_VERIFY(s.window->optionsTab()->printersLoaded());
            auto* mode = s.window->findChild<QComboBox*>("SslMode");
            auto* ca = s.window->findChild<QLineEdit*>("SslRootCert");
            QVERIFY(mode && ca);
            QStringList words;
            for (int i = 0; i < mode->count(); ++i)
                words << mode->itemData(i).toString();
            QCOMPARE(words, (QStringList{"", "disable", "require", "verify-ca", "verify-full"}));
            QCOMPARE(mode->currentIndex(), 0);
            mode->setCurrentIndex(mode->findData("verify-full"));
            QTest::keyClicks(ca, server.otherCaCertificate());
        }
        const IniFile written = IniFile::load(QDir(dir.path()).filePath("Opcije.ini"));
        QCOMPARE(written.value("Baza", "SslMode"), std::optional<QString>("verify-full"));
        QCOMPARE(written.value("Baza", "SslRootCert"),
                 std::optional<QString>(server.otherCaCertificate()));
        {
            Start s(dir.path(), {}, {reg.password});
            QVERIFY(!s.started());
            const QStringList shown = s.ui.texts("message");
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith("Sertifikat servera baze 127.0.0.1:") &&
                         shown.first().contains("SslRootCert") &&
                         shown.first().endsWith("Program će biti ugašen."),
                     qPrintable(shown.first()));
            QCOMPARE(s.ui.texts("password"), QStringList());
        }
        {
            Start s(dir.path(),
                    baza(reg.host, reg.port, reg.database,
                         "SslMode=verify-full\r\nSslRootCert=kancelarija-ca.crt\r\n"),
                    {reg.password});
            QVERIFY2(s.started(), qPrintable(s.ui.texts().join(" | ")));
            QCOMPARE(infoLink(*s.window),
                     QStringLiteral("Veza sa serverom: šifrovana (TLS 1.3, verify-full)"));
            // The file as it was set: the name beside the program.
            s.end();
            QCOMPARE(
                IniFile::load(QDir(dir.path()).filePath("Opcije.ini")).value("Baza", "SslRootCert"),
                std::optional<QString>("kancelarija-ca.crt"));
        }
    }

    // The connection goes while a new firm or bank is being committed (the
    // server ends the session at COMMIT, so its answer never comes): the
    // user is not told to try again, which could store it twice, but that
    // the program cannot know whether it was stored. The dialog closes (OK
    // cannot store it again) and the list is read anew: it shows what the
    // table holds, with a row another PC added meanwhile.
    void commitWithoutAnswer_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("others");
        QTest::newRow("firm") << 0 << "firmList" << "firme"
                              << "insert into firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn) "
                                 "values ('Druga','','','','',-1)";
        QTest::newRow("bank") << 1 << "bankList" << "banke"
                              << "insert into banke (naziv,mesto,br_rn) values "
                                 "('Druga','','908-16001-87')";
    }
    void commitWithoutAnswer() {
        FETCH_SERVER();
        QFETCH(int, page);
        QFETCH(QString, listName);
        QFETCH(QString, table);
        QFETCH(QString, others);
        PgServer& server = *PgServer::instance();
        const ConnectionSettings reg = server.newDatabase();
        // Runs at COMMIT, for the one name only.
        PgServer::query(reg, QStringLiteral(
                                 "create function cut_at_commit() returns trigger language plpgsql "
                                 "as $$ begin perform pg_terminate_backend(pg_backend_pid()); "
                                 "return null; end $$; "
                                 "create constraint trigger cut after insert on %1 deferrable "
                                 "initially deferred for each row when (new.naziv = 'Prekinuta') "
                                 "execute function cut_at_commit()")
                                 .arg(table));
        QTemporaryDir dir;
        Start s(dir.path(), baza(reg.host, reg.port, reg.database));
        QVERIFY2(s.started(), qPrintable(s.ui.texts().join(" | ")));
        s.window->show();
        QTRY_VERIFY(s.window->optionsTab()->printersLoaded());
        s.window->pages()->setCurrentIndex(page);
        auto* list = s.window->findChild<RegisterView*>(listName);
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 0);
        PgServer::query(reg, others);

        int saves = 0;
        bool closed = false;
        s.ui.answerDialog([&](QDialog& d) {
            QObject::connect(&d, &QDialog::finished, [&] { closed = true; });
            d.findChild<QLineEdit*>("naziv")->setText("Prekinuta");
            if (auto* account = d.findChild<QLineEdit*>("br_racuna"); account && page == 1)
                account->setText("205-1-85");
            // A user who gets no answer presses OK again while the dialog
            // stays.
            for (int i = 0; i < 2 && !closed; ++i, ++saves)
                d.findChild<QPushButton*>("okButton")->click();
        });
        QTest::keyClick(list, Qt::Key_Insert);
        QCOMPARE(saves, 1);
        QVERIFY(closed);
        QVERIFY2(s.ui.unexpected.isEmpty(), qPrintable(s.ui.unexpected.join(" | ")));
        QCOMPARE(s.ui.texts(),
                 QStringList("Veza sa serverom baze je prekinuta dok se izmena snimala, pa "
                             "program ne može da zna da li je izmena snimljena. Lista je ponovo "
                             "pročitana: proverite da li je izmena u njoj pre nego što je "
                             "unesete ponovo."));
        QCOMPARE(s.ui.shown.first().kind, QStringLiteral("warning"));
        // The server ended the session before the change was stored; the
        // list shows exactly the table.
        const QList<QVariantList> stored =
            PgServer::query(reg, QStringLiteral("select naziv from %1 order by id").arg(table));
        QCOMPARE(stored, (QList<QVariantList>{{"Druga"}}));
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("Druga"));
    }

    // A port that is not one, or a blank database name, ends the start
    // naming the key and the value as written: neither becomes a guess
    // (5432, a database named after the user), and nothing connects.
    void unusablePlaceRefused_data() {
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("says");
        const QString port = QStringLiteral(
            "Vrednost Port=%1 u odeljku [Baza] datoteke Opcije.ini nije ispravna: upišite broj "
            "porta od 1 do 65535.");
        for (const char* p : {"abc", "2147483648", "0", "-1", "65536", "54 32"})
            QTest::newRow(p) << QByteArray(p) << QByteArray("cekovi") << port.arg(p);
        const QString blank = QStringLiteral("Ključ Ime u odeljku [Baza] datoteke Opcije.ini je "
                                             "prazan: upišite ime baze na serveru.");
        QTest::newRow("empty name") << QByteArray() << QByteArray() << blank;
        QTest::newRow("blank name") << QByteArray() << QByteArray("   ") << blank;
    }
    void unusablePlaceRefused() {
        QFETCH(QByteArray, port);
        QFETCH(QByteArray, name);
        QFETCH(QString, says);
        StandInServer standIn;
        QVERIFY(standIn.isListening());
        if (port.isEmpty())
            port = QByteArray::number(standIn.port());
        QTemporaryDir dir;
        Start s(dir.path(),
                "Server=127.0.0.1\r\nPort=" + port + "\r\nIme=" + name + "\r\nKorisnik=taliro\r\n",
                {kTyped});
        QVERIFY(!s.started());
        QVERIFY2(s.ui.unexpected.isEmpty(), qPrintable(s.ui.unexpected.join(" | ")));
        QCOMPARE(s.ui.texts(), QStringList(says + "\n\nProgram će biti ugašen."));
        QVERIFY(standIn.received().isEmpty());
    }

    // A database the server does not have is said so, not as a server
    // that cannot be reached, and the start offers the settings to correct
    // the name.
    void missingDatabaseNamed() {
        FETCH_SERVER();
        const ConnectionSettings reg = PgServer::instance()->newDatabase();
        QTemporaryDir dir;
        QString failure;
        Start s(dir.path(), baza(reg.host, reg.port, "nema_baze"), {}, [&](FakeInteraction& ui) {
            ui.answerDialog([&](QDialog& d) {
                failure = d.findChild<QLabel*>("failureText")->text();
                d.findChild<QPushButton*>("quitButton")->click();
            });
        });
        QVERIFY(!s.started());
        QVERIFY2(s.ui.unexpected.isEmpty(), qPrintable(s.ui.unexpected.join(" | ")));
        QVERIFY2(failure.startsWith(QStringLiteral("Na serveru baze %1:%2 ne postoji baza "
                                                   "nema_baze.\n\nDetalji: ")
                                        .arg(reg.host)
                                        .arg(reg.port)),
                 qPrintable(failure));
    }

    // A word libpq would take but the program does not offer (or a typing
    // error) ends the start naming the key and the value; nothing connects.
    void unknownSslModeRefused() {
        StandInServer standIn;
        QVERIFY(standIn.isListening());
        QTemporaryDir dir;
        Start s(dir.path(), baza("127.0.0.1", standIn.port(), "cekovi", "SslMode=prefer\r\n"),
                {kTyped});
        QVERIFY(!s.started());
        const QStringList shown = s.ui.texts("message");
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("Vrednost SslMode=prefer u odeljku [Baza] datoteke "
                                          "Opcije.ini nije ispravna"),
                 qPrintable(shown.first()));
        QVERIFY(standIn.received().isEmpty());
    }
};

TALIRO_TEST(TstServerWindow)
#include "tst_serverwindow.moc"
