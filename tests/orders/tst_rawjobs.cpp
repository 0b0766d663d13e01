#include "Golden.h"
#include "LocaleGuard.h"
#include "MatrixOrder.h"
#include "OrderPages.h"
#include "TestMain.h"
#include "RawPrinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <signal.h>

using namespace orderpages;

// Raw jobs through a private cupsd whose queues keep every job's bytes.
class TstRawJobs : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{QDir::tempPath() + "/taliro-orders-XXXXXX"};
    QString sock_;
    QProcess cupsd_;

    // The largest request the server takes: far above a page, below the
    // document of documentRefusedAfterTheJobExists().
    static constexpr int kRequestLimit = 64 * 1024;

    QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool done =
            p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const QByteArray out = p.readAll();
        if (!done)
            qWarning().noquote() << program << args.join(' ') << out;
        if (ok != nullptr)
            *ok = done;
        return out;
    }
    bool sandbox(const QStringList& args) {
        bool ok = false;
        run(CUPS_SANDBOX, args, &ok);
        return ok;
    }
    bool addQueue(const QString& name) { return sandbox({"queue", dir_.path(), name, "raw"}); }

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QByteArray captured(const QString& queue) {
        QFile f(path(queue + ".out"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // One line per job that reached the queue's device: id, title, copies,
    // options.
    QList<QByteArray> jobLines(const QString& queue) {
        QFile f(path(queue + ".out.jobs"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = f.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
    // The jobs the server knows of on a queue: those still to print, or all
    // of them with which = "all".
    QByteArray serverJobs(const QString& queue, const QString& which = "not-completed") {
        QByteArray out;
        for (const QByteArray& line : run("lpstat", {"-h", sock_, "-W", which, "-o"}).split('\n'))
            if (line.startsWith(queue.toUtf8() + '-'))
                out += line + '\n';
        return out;
    }

private slots:
    // The sandbox lays out the server and starts it; it is then started
    // again, by the test, with a limit on the size of a request.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(sandbox({"start", dir_.path()}));
        sock_ = path("sock");
        QFile pidFile(path("pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t first = pid_t(pidFile.readAll().trimmed().toInt());
        pidFile.close();
        QVERIFY(first > 0);
        QVERIFY(sandbox({"stop", dir_.path()}));
        // Gone, or ended and not yet reaped by the process that adopted it.
        auto ended = [first] {
            if (::kill(first, 0) != 0)
                return true;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(first));
            return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
        };
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 30000);

        QFile conf(path("cupsd.conf"));
        QVERIFY(conf.open(QIODevice::Append));
        conf.write("LimitRequestBody " + QByteArray::number(kRequestLimit) + "\n");
        conf.close();
        cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        cupsd_.start("/usr/sbin/cupsd",
                     {"-f", "-c", path("cupsd.conf"), "-s", path("cups-files.conf")});
        QVERIFY(cupsd_.waitForStarted());
        auto ready = [this] {
            QProcess p;
            p.start("lpstat", {"-h", sock_, "-r"});
            return p.waitForFinished(5000) && p.exitCode() == 0 &&
                   p.readAll().contains("is running");
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 30000);
        qputenv("CUPS_SERVER", sock_.toLocal8Bit());
        QVERIFY(addQueue("Matrica"));
    }

    void cleanupTestCase() {
        cupsd_.terminate();
        cupsd_.waitForFinished(10000);
    }

    // Three orders and two copies: six jobs, each its order's page byte for
    // byte, in the order 1, 1, 2, 2, 3, 3.
    void sixJobsInOrder() {
        const LocaleGuard scope(serbian());
        MatrixOrderOptions options = defaultOptions();
        options.printer = QStringLiteral("Matrica");
        SystemRawPrinter printer;
        QCOMPARE(printOrders(printer, defaultRows(), options, 2), 6);

        QTRY_COMPARE_WITH_TIMEOUT(jobLines("Matrica").size(), 6, 30000);
        QByteArray expected;
        for (const int page : {1, 1, 2, 2, 3, 3})
            expected += defaultPage(page);
        COMPARE_BYTES(captured("Matrica"), expected);
        QStringList titles;
        for (const QByteArray& line : jobLines("Matrica"))
            titles << QString::fromUtf8(line.split('\t').value(1));
        QCOMPARE(titles, (QStringList{"Virman 1", "Virman 1", "Virman 2", "Virman 2", "Virman 3",
                                      "Virman 3"}));
    }

    void noCopiesNoJob() {
        QVERIFY(addQueue("Prazna"));
        MatrixOrderOptions options = defaultOptions();
        options.printer = QStringLiteral("Prazna");
        SystemRawPrinter printer;
        QCOMPARE(printOrders(printer, defaultRows(), options, 0), 0);
        QCOMPARE(serverJobs("Prazna", "all"), QByteArray());
        QVERIFY(!QFile::exists(path("Prazna.out")));
    }

    // A printer that refuses the job: the print system's message, and no job
    // left behind on the server.
    void refusedJob_data() {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("message");
        QTest::newRow("queue rejecting jobs") << "Odbija"
                                              << "not accepting jobs";
        // libcups names an unknown printer with the system's text for a
        // missing file.
        QTest::newRow("no such printer") << "Nema" << QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    void refusedJob() {
        QFETCH(QString, queue);
        QFETCH(QString, message);
        if (queue == "Odbija") {
            QVERIFY(addQueue(queue));
            bool ok = false;
            run("cupsreject", {"-h", sock_, queue}, &ok);
            QVERIFY(ok);
        }
        MatrixOrderOptions options = defaultOptions();
        options.printer = queue;
        SystemRawPrinter printer;
        try {
            printOrders(printer, defaultRows(), options, 2);
            QFAIL("the job was taken");
        } catch (const RawPrintError& e) {
            QVERIFY(!message.isEmpty());
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QCOMPARE(serverJobs(queue, "all"), QByteArray());
        QCOMPARE(captured(queue), QByteArray());
    }

    // The server creates the job and then refuses its document as too
    // large: the job is cancelled, nothing of it prints, and the server's
    // message comes back.
    void documentRefusedAfterTheJobExists() {
        QVERIFY(addQueue("Mala"));
        SystemRawPrinter printer;
        const QByteArray large(16 * kRequestLimit, 'x');
        try {
            printer.printRaw("Mala", "Virman 9", large);
            QFAIL("the job was taken");
        } catch (const RawPrintError& e) {
            // What the system says of the closed connection.
            QVERIFY(!e.message().isEmpty());
        }
        // The job existed and is over, cancelled: none waits to print.
        QCOMPARE(serverJobs("Mala"), QByteArray());
        QCOMPARE(serverJobs("Mala", "all").count('\n'), 1);
        QCOMPARE(captured("Mala"), QByteArray());

        // The next job on the same connection goes through whole.
        printer.printRaw("Mala", "Virman 10", defaultPage(1));
        QTRY_COMPARE_WITH_TIMEOUT(jobLines("Mala").size(), 1, 30000);
        COMPARE_BYTES(captured("Mala"), defaultPage(1));
    }
};

TALIRO_TEST(TstRawJobs)
#include "tst_rawjobs.moc"
