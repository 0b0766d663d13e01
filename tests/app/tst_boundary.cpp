#include "TestApp.h"
#include "TestMain.h"
#include "RegisterView.h"
#include "DbError.h"
#include "ErrorBoundary.h"
#include "Query.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

// A handler that fails half-way, reached the ways the program's handlers are
// reached: a key press on a list, a menu action, a timer. Each time the
// boundary rolls back what the handler wrote, shows the engine's message, and
// the event loop goes on.
class TstBoundary : public QObject {
    Q_OBJECT

    // Writes a firm without committing, then fails as a statement would.
    static void failHalfWay(TestApp& app, const QString& firm) {
        Query q(app.database);
        q.add(QStringLiteral("INSERT INTO firme (naziv) VALUES (:naziv)"));
        q.bindText(QStringLiteral("naziv"), firm);
        q.exec();
        throw DbError(QStringLiteral("disk I/O error"), 10);
    }

    // What the file holds after the next operation commits.
    static int firmsAfterNextCommit(TestApp& app) {
        app.boundary.run([&] {
            Query q(app.database);
            q.add(QStringLiteral("INSERT INTO banke (naziv) VALUES ('posle')"));
            q.exec();
            app.database.commitRetain();
        });
        return app.db.scalar("select count(*) from firme").toInt();
    }

    // A timer queued before the failure still fires after it.
    static bool loopGoesOn() {
        bool fired = false;
        QObject ctx;
        QTimer::singleShot(0, &ctx, [&] { fired = true; });
        return QTest::qWaitFor([&] { return fired; }, 2000);
    }

private slots:
    void keyPressOnAList() {
        TestApp app;
        QStandardItemModel model(2, 1);
        RegisterView list(QStringLiteral("Lista"));
        list.setModel(&model);
        list.setCommands(app.boundary, app.wait,
                         {.remove = [&] { failHalfWay(app, QStringLiteral("iz tastera")); }});
        list.show();
        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(app.ui.texts("failure"), QStringList{"disk I/O error"});
        QVERIFY(loopGoesOn());
        QCOMPARE(firmsAfterNextCommit(app), 0);
        QCOMPARE(app.db.scalar("select count(*) from banke").toInt(), 1);
    }

    void menuAction() {
        TestApp app;
        QMenu menu;
        QAction* action = menu.addAction(QStringLiteral("Radnja"));
        connect(action, &QAction::triggered, &menu,
                app.boundary.guard([&] { failHalfWay(app, QStringLiteral("iz menija")); }));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(action);
        QTest::keyClick(&menu, Qt::Key_Return);
        QTRY_COMPARE(app.ui.texts("failure"), QStringList{"disk I/O error"});
        QVERIFY(loopGoesOn());
        QCOMPARE(firmsAfterNextCommit(app), 0);
    }

    void timer() {
        TestApp app;
        QObject owner;
        QTimer::singleShot(0, &owner, app.boundary.guard([&] {
            failHalfWay(app, QStringLiteral("iz tajmera"));
        }));
        QTRY_COMPARE(app.ui.texts("failure"), QStringList{"disk I/O error"});
        QVERIFY(loopGoesOn());
        QCOMPARE(firmsAfterNextCommit(app), 0);
    }

    // What the program cannot help: a busy file, another user's lock on the
    // server, a lost or unreachable server. The user is warned and asked
    // nothing, so nothing on the screen is lost; other failures ask whether
    // to go on.
    void tryAgainOrFault_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("kindShown");
        QTest::addColumn<QString>("text");
        using K = DbError::Kind;
        QTest::newRow("busy file") << 5 << int(K::Engine) << "warning"
                                   << ErrorBoundary::kBusyMessage;
        QTest::newRow("conflict") << 0 << int(K::Conflict) << "warning" << "drugi korisnik";
        QTest::newRow("connection lost") << 0 << int(K::ConnectionLost) << "warning"
                                         << "veza prekinuta";
        QTest::newRow("server unreachable") << 0 << int(K::Unreachable) << "warning"
                                            << "server nije dostupan";
        QTest::newRow("engine error") << 10 << int(K::Engine) << "failure" << "disk I/O error";
        QTest::newRow("password refused later") << 0 << int(K::Password) << "failure"
                                                << "lozinka nije prihvaćena";
    }
    void tryAgainOrFault() {
        QFETCH(int, code);
        QFETCH(int, kind);
        QFETCH(QString, kindShown);
        QFETCH(QString, text);
        TestApp app;
        bool quit = false;
        app.boundary.setQuitAction([&] { quit = true; });
        app.ui.continueOnError = false; // a question would end the program
        app.boundary.run([&] {
            Query q(app.database);
            q.add(QStringLiteral("INSERT INTO firme (naziv) VALUES ('pola')"));
            q.exec();
            throw DbError(kindShown == "warning" && code == 5 ? QStringLiteral("database is locked")
                                                             : text,
                          code, DbError::Kind(kind));
        });
        QCOMPARE(app.ui.shown.size(), 1);
        QCOMPARE(app.ui.shown.first().kind, kindShown);
        QCOMPARE(app.ui.shown.first().text, text);
        QCOMPARE(quit, kindShown == "failure");
        QCOMPARE(firmsAfterNextCommit(app), 0);
    }

    // A failure while the last one is shown is rolled back too, but not
    // shown a second time; the user's choice to end reaches the quit action.
    void endingTheProgram() {
        TestApp app;
        bool quit = false;
        app.boundary.setQuitAction([&] { quit = true; });
        app.ui.continueOnError = false;
        app.boundary.run([&] { failHalfWay(app, QStringLiteral("kraj")); });
        QVERIFY(quit);
        QCOMPARE(firmsAfterNextCommit(app), 0);
    }
};

TALIRO_TEST(TstBoundary)
#include "tst_boundary.moc"
