#include "Database.h"
#include "PgServer.h"
#include "DatabaseBackup.h"
#include "Query.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTime>

namespace {

const QDate kDay(2025, 3, 15);

// A program directory with its database, the program's connection to it and
// the copies in its folder "backup".
struct Backups {
    TestDb db;
    Database database{db.path()};
    Query q{database};
    DatabaseBackup backup{database, QDir(db.dir()).filePath(QStringLiteral("backup"))};

    QString file(const QString& name) const { return QDir(backup.folder()).filePath(name); }
    // A file in the folder, as an earlier run would have left it.
    void put(const QString& name, const QByteArray& bytes = "old") {
        QVERIFY(QDir().mkpath(backup.folder()));
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void addBank(const QString& name) {
        q.close();
        q.clear();
        q.add(QStringLiteral("INSERT INTO banke (naziv,mesto,br_rn) VALUES (:naziv,'','1')"));
        q.bindText(QStringLiteral("naziv"), name);
        q.exec();
    }
    static QStringList banks(const QString& dbPath) {
        QStringList out;
        for (const auto& row : TestDb::rowsIn(dbPath, "select naziv from banke order by id"))
            out << row[0].toString();
        return out;
    }
    QStringList leftovers() const {
        return QDir(backup.folder()).entryList({QStringLiteral("*.tmp*")}, QDir::Files);
    }
};

} // namespace

class TstBackup : public QObject {
    Q_OBJECT
private slots:
    // The copy holds what was committed; the program's own uncommitted
    // write is neither in it nor lost.
    void holdsTheCommittedStateOnly() {
        Backups b;
        b.addBank(QStringLiteral("Prva"));
        b.database.commitRetain();
        b.addBank(QStringLiteral("Druga"));
        QVERIFY(b.database.hasUncommittedWrites());

        const DatabaseBackup::Result r = b.backup.make(kDay, 30);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(r.file, b.file(QStringLiteral("baza-2025-03-15.db")));
        QCOMPARE(Backups::banks(r.file), QStringList{"Prva"});
        QCOMPARE(TestDb::rowsIn(r.file, "pragma integrity_check"),
                 (QList<QVariantList>{{QStringLiteral("ok")}}));

        QVERIFY(b.database.hasUncommittedWrites());
        b.database.commitRetain();
        QCOMPARE(Backups::banks(b.db.path()), (QStringList{"Prva", "Druga"}));
        QVERIFY(b.leftovers().isEmpty());
    }

    // A later copy of the same day replaces the earlier one.
    void onePerDay() {
        Backups b;
        b.addBank(QStringLiteral("Jutro"));
        b.database.commitRetain();
        QVERIFY(b.backup.make(kDay, 30).ok());
        b.addBank(QStringLiteral("Veče"));
        b.database.commitRetain();
        const DatabaseBackup::Result r = b.backup.make(kDay, 30);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(b.backup.dayFiles(), QStringList{"baza-2025-03-15.db"});
        QCOMPARE(Backups::banks(r.file), (QStringList{"Jutro", "Veče"}));
        QVERIFY(b.leftovers().isEmpty());
    }

    // After a copy the newest `keep` day copies stay; files that are not day
    // copies are never touched; below 1 no copy is made at all.
    void rotationKeepsTheNewest_data() {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("30 of 6") << 30 << QStringList{"baza-2024-12-31.db", "baza-2025-01-15.db",
                                                      "baza-2025-02-01.db", "baza-2025-03-01.db",
                                                      "baza-2025-03-14.db", "baza-2025-03-15.db"};
        QTest::newRow("3") << 3
                           << QStringList{"baza-2025-03-01.db", "baza-2025-03-14.db",
                                          "baza-2025-03-15.db"};
        QTest::newRow("1") << 1 << QStringList{"baza-2025-03-15.db"};
        QTest::newRow("0: off") << 0
                                << QStringList{"baza-2024-12-31.db", "baza-2025-01-15.db",
                                               "baza-2025-02-01.db", "baza-2025-03-01.db",
                                               "baza-2025-03-14.db"};
    }
    void rotationKeepsTheNewest() {
        QFETCH(int, keep);
        QFETCH(QStringList, left);
        Backups b;
        // Written in another order than their days.
        for (const char* day :
             {"2025-03-01", "2024-12-31", "2025-03-14", "2025-02-01", "2025-01-15"})
            b.put(QStringLiteral("baza-%1.db").arg(QLatin1String(day)));
        b.put(QStringLiteral("napomena.txt"));
        b.put(QStringLiteral("baza-stara.db"));

        const DatabaseBackup::Result r = b.backup.make(kDay, keep);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(r.file.isEmpty(), keep < 1);
        QCOMPARE(b.backup.dayFiles(), left);
        QVERIFY(QFile::exists(b.file(QStringLiteral("napomena.txt"))));
        QVERIFY(QFile::exists(b.file(QStringLiteral("baza-stara.db"))));
    }

    // The copy before a creation run has a name of its own: the day's copy
    // made at the end does not replace it, nor does a second run's copy,
    // even in the same second.
    void copyBeforeCreationSurvivesTheDay() {
        Backups b;
        b.addBank(QStringLiteral("Pre"));
        b.database.commitRetain();
        const DatabaseBackup::Result run = b.backup.makeBeforeCreation({kDay, QTime(10, 15)}, 30);
        QVERIFY2(run.ok(), qPrintable(run.message()));
        QCOMPARE(run.file, b.file(QStringLiteral("baza-2025-03-15-101500-pre-kreiranja.db")));

        b.addBank(QStringLiteral("Posle"));
        b.database.commitRetain();
        const DatabaseBackup::Result again = b.backup.makeBeforeCreation({kDay, QTime(10, 15)}, 30);
        QVERIFY2(again.ok(), qPrintable(again.message()));
        QCOMPARE(again.file, b.file(QStringLiteral("baza-2025-03-15-101500-2-pre-kreiranja.db")));
        const DatabaseBackup::Result end = b.backup.make(kDay, 30);
        QVERIFY2(end.ok(), qPrintable(end.message()));

        QCOMPARE(Backups::banks(run.file), QStringList{"Pre"});
        QCOMPARE(Backups::banks(again.file), (QStringList{"Pre", "Posle"}));
        QCOMPARE(Backups::banks(end.file), (QStringList{"Pre", "Posle"}));
        QCOMPARE(b.backup.dayFiles(), QStringList{"baza-2025-03-15.db"});
        QCOMPARE(b.backup.beforeCreationFiles(),
                 (QStringList{"baza-2025-03-15-101500-pre-kreiranja.db",
                              "baza-2025-03-15-101500-2-pre-kreiranja.db"}));
        QVERIFY(b.leftovers().isEmpty());
    }

    // Each kind keeps its newest copies, the one just made always among
    // them; a copy dated later (a clock once set wrong) is neither counted
    // nor removed, and the other kind is not touched.
    void rotationKeepsTheCopyJustMade_data() {
        QTest::addColumn<bool>("beforeRun");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("runs");
        const QStringList allDays{"baza-2025-03-01.db", "baza-2025-03-14.db", "baza-2031-01-01.db"};
        const QStringList allRuns{
            "baza-2025-03-14-090000-pre-kreiranja.db", "baza-2025-03-15-080000-pre-kreiranja.db",
            "baza-2025-03-15-080000-2-pre-kreiranja.db", "baza-2031-01-01-120000-pre-kreiranja.db"};
        QTest::newRow("day, 1") << false << 1
                                << QStringList{"baza-2025-03-15.db", "baza-2031-01-01.db"}
                                << allRuns;
        QTest::newRow("day, 2") << false << 2
                                << QStringList{"baza-2025-03-14.db", "baza-2025-03-15.db",
                                               "baza-2031-01-01.db"}
                                << allRuns;
        QTest::newRow("before a run, 1") << true << 1 << allDays
                                         << QStringList{"baza-2025-03-15-101500-pre-kreiranja.db",
                                                        "baza-2031-01-01-120000-pre-kreiranja.db"};
        QTest::newRow("before a run, 2") << true << 2 << allDays
                                         << QStringList{"baza-2025-03-15-080000-2-pre-kreiranja.db",
                                                        "baza-2025-03-15-101500-pre-kreiranja.db",
                                                        "baza-2031-01-01-120000-pre-kreiranja.db"};
    }
    void rotationKeepsTheCopyJustMade() {
        QFETCH(bool, beforeRun);
        QFETCH(int, keep);
        QFETCH(QStringList, days);
        QFETCH(QStringList, runs);
        Backups b;
        for (const char* name :
             {"baza-2031-01-01.db", "baza-2025-03-14.db", "baza-2025-03-01.db",
              "baza-2031-01-01-120000-pre-kreiranja.db", "baza-2025-03-15-080000-pre-kreiranja.db",
              "baza-2025-03-14-090000-pre-kreiranja.db",
              "baza-2025-03-15-080000-2-pre-kreiranja.db"})
            b.put(QLatin1String(name));
        const DatabaseBackup::Result r =
            beforeRun ? b.backup.makeBeforeCreation({kDay, QTime(10, 15)}, keep)
                      : b.backup.make(kDay, keep);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QVERIFY(QFile::exists(r.file));
        QCOMPARE(b.backup.dayFiles(), days);
        QCOMPARE(b.backup.beforeCreationFiles(), runs);
    }

    // A copy that cannot be made says why, in the user's words, and leaves
    // no file under a day's name, nor spoils the day's earlier copy.
    void failuresAreToldAndLeaveNoHalfCopy() {
        {
            // A file where the folder should be.
            Backups b;
            QFile stray(b.backup.folder());
            QVERIFY(stray.open(QIODevice::WriteOnly));
            stray.close();
            const DatabaseBackup::Result r = b.backup.make(kDay, 30);
            QVERIFY(!r.ok());
            QVERIFY(r.file.isEmpty());
            QVERIFY2(r.message().startsWith(
                         QStringLiteral("Rezervna kopija baze nije napravljena (folder ")),
                     qPrintable(r.message()));
            QVERIFY(QFileInfo(b.backup.folder()).isFile());
        }
        {
            // The database gone: the day's earlier copy stays as it was.
            Backups b;
            b.put(QStringLiteral("baza-2025-03-15.db"), "the morning's copy");
            QVERIFY(QFile::remove(b.db.path()));
            const DatabaseBackup::Result r = b.backup.make(kDay, 30);
            QVERIFY(!r.ok());
            QVERIFY2(r.message().startsWith(QStringLiteral("Rezervna kopija baze nije "
                                                           "napravljena (baza ")),
                     qPrintable(r.message()));
            QCOMPARE(b.bytes(QStringLiteral("baza-2025-03-15.db")),
                     QByteArray("the morning's copy"));
            QVERIFY(b.leftovers().isEmpty());
        }
        {
            // What a copy cut short left behind is cleared by the next one.
            Backups b;
            b.put(QStringLiteral("baza-2025-03-15.db.tmp"), "half");
            b.put(QStringLiteral("baza-2025-03-15.db.tmp-journal"), "half");
            const DatabaseBackup::Result r = b.backup.make(kDay, 30);
            QVERIFY2(r.ok(), qPrintable(r.message()));
            QVERIFY(b.leftovers().isEmpty());
            QCOMPARE(TestDb::rowsIn(r.file, "pragma integrity_check"),
                     (QList<QVariantList>{{QStringLiteral("ok")}}));
        }
    }

    // One PC, one day, three registers (baza.db and two databases on a
    // server): each keeps its own day's copy, and each register's rotation
    // counts its own copies alone.
    void eachRegisterHasItsOwnCopies() {
        FETCH_SERVER();
        Backups file;
        const QString folder = file.backup.folder();
        Database first(PgServer::instance()->copyOf(file.db.path()));
        Database second(PgServer::instance()->copyOf(file.db.path()));
        const DatabaseBackup firstBackup(first, folder), secondBackup(second, folder);
        file.addBank(QStringLiteral("Samo u datoteci"));
        file.database.commitRetain();

        const QDate days[] = {kDay.addDays(-1), kDay};
        for (const QDate& day : days)
            for (const DatabaseBackup* b :
                 {static_cast<const DatabaseBackup*>(&file.backup), &firstBackup, &secondBackup})
                QVERIFY2(b->make(day, 1).ok(), qPrintable(b->make(day, 1).message()));
        const QString firstName = firstBackup.fileName(kDay);
        const QString secondName = secondBackup.fileName(kDay);
        QCOMPARE(file.backup.dayFiles(), QStringList{"baza-2025-03-15.db"});
        QCOMPARE(firstBackup.dayFiles(), QStringList{firstName});
        QCOMPARE(secondBackup.dayFiles(), QStringList{secondName});
        QVERIFY(firstName != secondName);
        QVERIFY2(firstName.contains(first.server()->database) && firstName.endsWith("-2025-03-15.db"),
                 qPrintable(firstName));
        for (const QChar c : firstName)
            QVERIFY2(c.isLetterOrNumber() || QStringLiteral(".-_@").contains(c),
                     qPrintable(firstName));
        // Each copy holds its own register.
        QVERIFY(Backups::banks(file.file("baza-2025-03-15.db")).contains("Samo u datoteci"));
        QVERIFY(!Backups::banks(file.file(firstName)).contains("Samo u datoteci"));

        const auto before = firstBackup.makeBeforeCreation({kDay, QTime(10, 15)}, 30);
        QVERIFY2(before.ok(), qPrintable(before.message()));
        QCOMPARE(firstBackup.beforeCreationFiles().size(), 1);
        QVERIFY(file.backup.beforeCreationFiles().isEmpty());
    }

    // The folder made for the copies and every copy are the owner's alone.
    void copiesAreTheOwnersAlone() {
        Backups b;
        const DatabaseBackup::Result day = b.backup.make(kDay, 30);
        const DatabaseBackup::Result run = b.backup.makeBeforeCreation({kDay, QTime(9, 0)}, 30);
        QVERIFY(day.ok() && run.ok());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString& path : {b.backup.folder(), day.file, run.file}) {
            const QFileDevice::Permissions p = QFileInfo(path).permissions();
            QVERIFY2(!(p & others), qPrintable(path));
            QVERIFY2(p & QFileDevice::ReadOwner, qPrintable(path));
        }
    }
};

TALIRO_TEST(TstBackup)
#include "tst_backup.moc"
