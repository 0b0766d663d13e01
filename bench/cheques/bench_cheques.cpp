// Loading the cheque register: a generated baza.db of 200,000 cheques, every
// filter on "<sve>", unrealised and realised, wide date ranges.
//
//   (a) the bare statement of the load, stepped through every row with the
//       SQLite C API on the program's own connection, each column read once
//       (also shown on a separate read-only connection, a');
//   (b) the full load into the list: the register's load (ChequeRegister:
//       records, model reset, first row selected, status text) with the tab
//       showing its rows, as the program runs it;
//   (b') the register's load alone, without a view.
//
// Prints the medians of alternating runs and the ratio b/a (target <= 1.2; the
// median of the ratios of each load to the bare run just before it, as the
// machine may be shared), also in CPU time,
// the heap in use per loaded row above the idle program (target <= 400
// bytes, with the list shown), and how many rows had to be made
// into text for the first rows to be painted.
//
// Then the deposit-deadline marking: the same load with it against the load
// without it (target <= 1.05).
//
// Then, where PostgreSQL is installed, the same register copied to a private
// server and loaded there by a Session on the server, against the bare
// statement sent through libpq on a connection of its own, every value of
// every row read once (target <= 1.2); the figures of the file are printed
// beside them.
//
//   bench_cheques [runs] [cheques]

#include "ChequeEntry.h"
#include "ChequePrinting.h"
#include "ChequeRegister.h"
#include "ChequesTab.h"
#include "Database.h"
#include "FixedClock.h"
#include "JulianDate.h"
#include "ListPrinters.h"
#include "Query.h"
#include "RawPrinter.h"
#include "RecordingShell.h"
#include "RegisterView.h"
#include "Session.h"
#include "SessionRun.h"
#include "WaitWindow.h"
#include "WindowInteraction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

#include "BenchMeasure.h"
#include "GeneratedRegister.h"

#ifdef TALIRO_BENCH_SERVER
#include "PgServer.h"
#include "PgStatementText.h"
#include "PqLibrary.h"
#endif

namespace {

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "bench_cheques: %s\n", what);
    std::exit(1);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU time of this thread: the machine is shared, and time spent waiting for
// the processor while another program runs is not the load's.
double cpuMs() {
    return bench::threadCpuMs();
}

// A span measured both ways.
struct Span {
    QElapsedTimer wall;
    double cpu0 = 0;
    void start() {
        wall.start();
        cpu0 = cpuMs();
    }
    double wallMs() const { return double(wall.nsecsElapsed()) / 1e6; }
    double cpuMsSince() const { return cpuMs() - cpu0; }
};

using bench::heapInUse;
using bench::residentKiB;

const QDate kFrom(1900, 1, 1);
const QDate kTo(2100, 12, 31);

// The statement the register's load runs with no filter but the dates.
const char* kStatement = "select *,\n"
                         "(select naziv from firme where id=C.id_firme) as firma,\n"
                         "(select oznaka from radnje where id=C.id_radnje) as oznaka\n"
                         "from cekovi C where 1=1\n"
                         "and (c.d_prijema >=:dpOD and c.d_prijema<=:dpDO)\n"
                         "and (c.d_dospeca >=:ddOD and c.d_dospeca<=:ddDO)";

// (a): the statement alone, every column of every row read once.
std::pair<double, double> bareQuery(sqlite3* db, long* rowsOut) {
    Span t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kStatement, -1, &st, nullptr) != SQLITE_OK)
        die(sqlite3_errmsg(db));
    for (const char* name : {":dpOD", ":ddOD"})
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, name), julian::fromDate(kFrom));
    for (const char* name : {":dpDO", ":ddDO"})
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, name), julian::fromDate(kTo));
    const int columns = sqlite3_column_count(st);
    long rows = 0;
    double sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sink += double(sqlite3_column_int(st, c));
                break;
            case SQLITE_FLOAT:
                sink += sqlite3_column_double(st, c);
                break;
            case SQLITE_TEXT:
                sink += double(sqlite3_column_bytes(st, c)) + double(sqlite3_column_text(st, c)[0]);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    const std::pair<double, double> ms{t.wallMs(), t.cpuMsSince()};
    if (sink == 0)
        die("nothing was read");
    *rowsOut = rows;
    return ms;
}

// The deposit-deadline marking: the same load and first paint with the
// marking (every row judged by its due date, the marked rows counted and
// summed for the status text, the visible rows coloured) and without it, in
// alternating pairs, so a slow spell of the shared machine hits both alike.
// Target: at most 1.05 for the load.
void benchDepositMarking(QApplication& app, ChequesTab* tab, int runs) {
    std::vector<double> off, on, offPainted, onPainted, offCpu, onCpu;
    std::vector<double> ratio, ratioPainted, ratioCpu;
    auto measure = [&](bool marking, std::vector<double>& wall, std::vector<double>& painted,
                       std::vector<double>& cpu) {
        tab->setDepositMarking(marking);
        app.processEvents();
        Span s;
        s.start();
        tab->chequeRegister().load();
        wall.push_back(s.wallMs());
        cpu.push_back(s.cpuMsSince());
        app.processEvents();
        painted.push_back(s.wallMs());
    };
    for (int i = 0; i < runs; ++i) {
        // Which goes first alternates.
        if (i % 2 == 0) {
            measure(false, off, offPainted, offCpu);
            measure(true, on, onPainted, onCpu);
        } else {
            measure(true, on, onPainted, onCpu);
            measure(false, off, offPainted, offCpu);
        }
        ratio.push_back(on.back() / off.back());
        ratioPainted.push_back(onPainted.back() / offPainted.back());
        ratioCpu.push_back(onCpu.back() / offCpu.back());
    }
    const DepositRule& rule = tab->chequeRegister().depositRule();
    int marked = 0;
    for (const ChequeRow& r : tab->listModel().rows())
        marked += rule.state(r.cek) != DepositState::None;
    std::printf("deposit-deadline marking, %d cheques (%d marked, %d runs, medians)\n",
                tab->listModel().rowCount(), marked, runs);
    std::printf("                                         wall        cpu\n");
    std::printf("  (c) load without the marking:       %8.1f ms %8.1f ms\n", median(off),
                median(offCpu));
    std::printf("  (d) load with the marking:          %8.1f ms %8.1f ms\n", median(on),
                median(onCpu));
    std::printf("      ... and first rows painted:     %8.1f ms (without) %8.1f ms (with)\n",
                median(offPainted), median(onPainted));
    std::printf("  ratio d/c: %.3f wall, %.3f cpu, median of the pairs (target <= 1.05)\n",
                median(ratio), median(ratioCpu));
    std::printf("  ratio d/c with the first paint: %.3f wall, median of the pairs\n",
                median(ratioPainted));
    std::printf("  each pair, ms (wall/cpu), without then with:");
    for (size_t i = 0; i < on.size(); ++i)
        std::printf("%s %.0f/%.0f %.0f/%.0f", i % 4 == 0 ? "\n   " : ";", off[i], offCpu[i], on[i],
                    onCpu[i]);
    std::printf("\n  status: %s\n", qPrintable(tab->statusText().simplified()));
}

// Nobody answers in a benchmark: a box of any kind ends it with its text.
class NoUser : public WindowInteraction {
public:
    void message(const QString& text) override { fail(text); }
    void warning(const QString& text) override { fail(text); }
    void error(const QString&, const QString& text) override { fail(text); }
    void information(const QString& text) override { fail(text); }
    bool askYesNo(const QString&, const QString& text, Preselected) override { fail(text); }
    bool askOkNo(const QString&, const QString& text) override { fail(text); }
    std::optional<QString> inputBox(const QString&, const QString& prompt,
                                    const QString&) override {
        fail(prompt);
    }
    std::optional<QString> askPassword(const QString& prompt) override { fail(prompt); }
    std::optional<QString> askSaveFile(const QString& title, const QString&,
                                       const QString&) override {
        fail(title);
    }
    bool continueAfterError(const QString& text) override { fail(text); }
    int runDialog(QDialog&) override { fail(QStringLiteral("a dialog")); }

private:
    [[noreturn]] static void fail(const QString& text) {
        die(qPrintable(QStringLiteral("asked the user: ") + text));
    }
};

// Every cheque: every box on "<sve>", realised too, the widest dates.
void widest(ChequeRegister& r) {
    r.setDates({kFrom, kTo, kFrom, kTo});
    r.setOnlyUnrealised(false);
}

// The register without a view: nothing is entered or printed, the wait
// shows nothing.
struct NoEntry : ChequeEntry {
    Entered enterNew(const NewCheque&, const Steps&) override { return {}; }
    void enterCorrection(const QVector<ListEntry>&, const QVector<ListEntry>&, const Cheque&,
                         const Steps&) override {}
};
struct NoPrinting : ChequePrinting {
    void printChequeList(const ChequeSelection&) override {}
    void printRecapitulation(const ChequeSelection&) override {}
};
struct NoWait : WaitIndicator {
    void showWait() override {}
    void closeWait() override {}
};
struct BareRegister {
    NoEntry entry;
    NoPrinting printing;
    NoWait wait;
    ChequeRegister reg;
    explicit BareRegister(Session& s)
        : reg({s.ui(),
               wait,
               {s.cheques(), s.firms(), s.banks(), s.clock(), s.settings(),
                s.settings().remembered},
               {}},
              entry, printing) {
        widest(reg);
    }
};

// The program's own run over the register in `dir` (baza.db), or on
// `server`, started as the program starts it, with the cheque register's
// tab shown and its filters on every cheque ("<sve>", realised too, the
// widest dates).
struct ShownRegister {
    NoUser ui;
    FixedClock clock{QDate::currentDate()};
    ListPrinters printers;
    SystemRawPrinter rawPrinter;
    RecordingShell shell;
    WaitWindow wait;
    std::unique_ptr<SessionRun> run;
    std::unique_ptr<ChequesTab> tab;

    explicit ShownRegister(const QString& dir,
                           const std::optional<ConnectionSettings>& server = {}) {
        // Only the explicit loads; the server, where there is one, named as
        // an office names it.
        QByteArray ini = "[Program]\r\nAutoFil=0\r\n";
        if (server)
            ini += "[Baza]\r\nServer=" + server->host.toUtf8() +
                   "\r\nPort=" + QByteArray::number(server->port) +
                   "\r\nIme=" + server->database.toUtf8() +
                   "\r\nKorisnik=" + server->user.toUtf8() + "\r\n";
        QFile file(QDir(dir).filePath(QStringLiteral("Opcije.ini")));
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
            die("Opcije.ini not written");
        file.close();
        run = SessionRun::start({ui, clock, printers, rawPrinter, shell, wait, wait, dir});
        Session& s = run->session();
        tab = std::make_unique<ChequesTab>(ChequesTab::Services{
            {ui, run->boundary(), wait},
            {s.cheques(), s.firms(), s.banks(), s.clock(), s.settings(), s.settings().remembered},
            s.printers(),
            s.programDir(),
            s.chequeLists(),
            [](const QString&) {}});
        tab->setInitialDates(clock.today());
        widest(tab->chequeRegister());
        tab->resize(1000, 700);
        tab->show();
    }
};

// Loads of the list against the bare statement run just before each.
struct LoadPairs {
    std::vector<double> bare, bareCpu, full, fullCpu, fullPainted;
    double pairedWall() const {
        std::vector<double> r;
        for (size_t i = 0; i < full.size(); ++i)
            r.push_back(full[i] / bare[i]);
        return median(r);
    }
    double pairedCpu() const {
        std::vector<double> r;
        for (size_t i = 0; i < full.size(); ++i)
            r.push_back(fullCpu[i] / bareCpu[i]);
        return median(r);
    }
};

LoadPairs loadPairs(QApplication& app, ChequeRegister& reg, int runs,
                    const std::function<std::pair<double, double>()>& bare) {
    LoadPairs p;
    for (int i = 0; i < runs; ++i) {
        const auto [wall, cpu] = bare();
        p.bare.push_back(wall);
        p.bareCpu.push_back(cpu);
        Span s;
        s.start();
        reg.load();
        p.full.push_back(s.wallMs());
        p.fullCpu.push_back(s.cpuMsSince());
        app.processEvents();
        p.fullPainted.push_back(s.wallMs());
    }
    return p;
}

#ifdef TALIRO_BENCH_SERVER
// (a) on the server: the statement of the load as the program sends it
// (parameters as $n, the order asked for), on a connection of its own, every value of every row
// read once, numbers parsed as the program must.
std::pair<double, double> bareServerQuery(PGconn* conn, long* rowsOut) {
    const PqLibrary& pq = PqLibrary::require();
    // A server is asked for the order the file gives unasked.
    static const PgStatementText text = PgStatementText::from(
        QString::fromUtf8(kStatement) + QStringLiteral("\norder by C.d_dospeca,C.id"));
    std::vector<QByteArray> values;
    for (const QString& name : text.parameters)
        values.push_back(QByteArray::number(
            julian::fromDate(name.endsWith(QLatin1String("OD"), Qt::CaseInsensitive) ? kFrom : kTo),
            'g', 17));
    std::vector<const char*> pointers;
    for (const QByteArray& v : values)
        pointers.push_back(v.constData());
    Span t;
    t.start();
    PGresult* r = pq.PQexecParams(conn, text.text.constData(), int(pointers.size()), nullptr,
                                  pointers.data(), nullptr, nullptr, 0);
    if (pq.PQresultStatus(r) != PGRES_TUPLES_OK)
        die(pq.PQresultErrorMessage(r));
    const int rows = pq.PQntuples(r), columns = pq.PQnfields(r);
    std::vector<Oid> types;
    for (int c = 0; c < columns; ++c)
        types.push_back(pq.PQftype(r, c));
    double sink = 0;
    for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < columns; ++c) {
            if (pq.PQgetisnull(r, i, c))
                continue;
            const char* v = pq.PQgetvalue(r, i, c);
            switch (types[size_t(c)]) {
            case 20:
            case 21:
            case 23: // integers
                sink += double(std::strtol(v, nullptr, 10));
                break;
            case 700:
            case 701: // floating point
                sink += std::strtod(v, nullptr);
                break;
            case 16: // boolean
                sink += v[0] == 't';
                break;
            default:
                sink += double(pq.PQgetlength(r, i, c)) + double(v[0]);
            }
        }
    }
    pq.PQclear(r);
    const std::pair<double, double> ms{t.wallMs(), t.cpuMsSince()};
    if (sink == 0)
        die("nothing was read from the server");
    *rowsOut = rows;
    return ms;
}

void benchServerLoad(QApplication& app, const QString& file, const LoadPairs& onFile, int runs) {
    if (!PgServer::installed()) {
        std::printf("server: skipped (%s)\n", qPrintable(PgServer::skipReason()));
        return;
    }
    PgServer* server = PgServer::instance();
    if (!server)
        die("the private PostgreSQL server did not start");
    ConnectionSettings settings;
    QElapsedTimer copying;
    copying.start();
    try {
        settings = server->copyOf(file);
    } catch (const std::exception& e) {
        die(e.what());
    }
    const double copyMs = double(copying.nsecsElapsed()) / 1e6;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/taliro-bench-XXXXXX"));
    ShownRegister shown(dir.path(), settings);
    ChequesTab* tab = shown.tab.get();

    const PqLibrary& pq = PqLibrary::require();
    const QByteArray host = settings.host.toUtf8(), port = QByteArray::number(settings.port),
                     name = settings.database.toUtf8(), user = settings.user.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", "client_encoding", nullptr};
    const char* values[] = {host.constData(), port.constData(), name.constData(),
                            user.constData(), "UTF8",           nullptr};
    PGconn* conn = pq.PQconnectdbParams(keys, values, 0);
    if (pq.PQstatus(conn) != CONNECTION_OK)
        die(pq.PQerrorMessage(conn));

    long rows = 0;
    try {
        tab->chequeRegister().load(); // the first load, and the server's cache warm
        app.processEvents();
    } catch (const std::exception& e) {
        die(e.what());
    }
    bareServerQuery(conn, &rows);
    const LoadPairs p =
        loadPairs(app, tab->chequeRegister(), runs, [&] { return bareServerQuery(conn, &rows); });
    if (rows != tab->listModel().rowCount())
        die("the list and the statement disagree on the number of rows on the server");
    pq.PQfinish(conn);
    std::printf("cheque register load on a private PostgreSQL server, %ld cheques "
                "(copied there in %.0f ms; %d runs, medians)\n",
                rows, copyMs, runs);
    std::printf(
        "                                       server wall  server cpu |  file wall   file cpu\n");
    std::printf("  (a) bare statement (libpq / C API): %8.1f ms %8.1f ms | %8.1f ms %8.1f ms\n",
                median(p.bare), median(p.bareCpu), median(onFile.bare), median(onFile.bareCpu));
    std::printf("  (b) the register's load, list shown: %7.1f ms %8.1f ms | %8.1f ms %8.1f ms\n",
                median(p.full), median(p.fullCpu), median(onFile.full), median(onFile.fullCpu));
    std::printf("      ... and first rows painted:     %8.1f ms             | %8.1f ms\n",
                median(p.fullPainted), median(onFile.fullPainted));
    std::printf("  RATIO b/a on the server: %.2f wall, %.2f cpu, median of the pairs "
                "(target <= 1.20); on the file %.2f wall, %.2f cpu\n",
                p.pairedWall(), p.pairedCpu(), onFile.pairedWall(), onFile.pairedCpu());
}
#endif

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 11;
    const int count = argc > 2 ? atoi(argv[2]) : 200000;

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/taliro-bench-XXXXXX"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("baza.db"));
    if (!makeGeneratedRegister(path, count))
        die("make_db failed");

    // The register in the program's own run, started as the program starts it.
    std::optional<ShownRegister> shown(std::in_place, dir.path());
    Database& database = shown->run->session().database();
    ChequesTab* tab = shown->tab.get();

    // Which rows the view asks about: the check mark of column 0 is asked for
    // every row the view lays out or paints.
    QSet<int> asked;
    tab->listModel().setCheckable(
        [&](const ChequeRow& r) {
            asked.insert(r.number);
            return r.checked;
        },
        [](ChequeRow& r, bool on) { r.checked = on; });

    // Idle: the window up with an empty list, the connection open.
    try {
        Query q(database);
        q.add(QStringLiteral("select count(*) as n from firme"));
        q.open();
        q.close();
    } catch (const std::exception& e) {
        die(e.what());
    }
    for (int i = 0; i < 5; ++i)
        app.processEvents();
    const size_t idleHeap = heapInUse();
    const long idleRss = residentKiB();

    long rows = 0;
    QElapsedTimer t;
    t.start();
    try {
        tab->chequeRegister().load();
    } catch (const std::exception& e) {
        die(e.what());
    }
    const double firstLoad = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    app.processEvents();
    const double firstPaint = double(t.nsecsElapsed()) / 1e6;
    const int loaded = tab->listModel().rowCount();
    const qsizetype rowsAsked = asked.size();
    const size_t loadedHeap = heapInUse();
    const long loadedRss = residentKiB();

    sqlite3* own = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &own, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        die("cannot open the database");
    std::vector<double> ownConn;
    bareQuery(own, &rows); // warms the file cache like the first load did
    const LoadPairs onFile = loadPairs(app, tab->chequeRegister(), runs, [&] {
        ownConn.push_back(bareQuery(own, &rows).first);
        return bareQuery(database.handle(), &rows);
    });
    const auto& [bare, bareCpu, full, fullCpu, fullPainted] = onFile;
    if (rows != loaded)
        die("the list and the statement disagree on the number of rows");

    const double a = median(bare), b = median(full), bp = median(fullPainted);
    const double ac = median(bareCpu), bc = median(fullCpu);
    // Each load against the bare statement run just before it: slow spells of
    // the shared machine hit both of a pair alike.
    const double fastestA = *std::min_element(bare.begin(), bare.end());
    const double fastestB = *std::min_element(full.begin(), full.end());
    const double perRow = (double(loadedHeap) - double(idleHeap)) / double(loaded);
    std::printf("cheque register load, %d cheques (%s, %d runs, medians)\n", loaded,
                qgetenv("QT_QPA_PLATFORM").constData(), runs);
    std::printf("                                         wall        cpu\n");
    std::printf("  (a) bare statement, C API:          %8.1f ms %8.1f ms\n", a, ac);
    std::printf("  (b) the register's load, list shown: %7.1f ms %8.1f ms\n", b, bc);
    std::printf("      ... and first rows painted:     %8.1f ms\n", bp);
    std::printf("  (a') bare, separate connection:     %8.1f ms\n", median(ownConn));
    std::printf("  ratio b/a: %.2f wall, %.2f cpu, of the medians\n", b / a, bc / ac);
    std::printf("  ratio b/a: %.2f wall, %.2f cpu, median of the pairs (target <= 1.20)\n",
                onFile.pairedWall(), onFile.pairedCpu());
    std::printf("  ratio b/a: %.2f wall, of the fastest runs\n", fastestB / fastestA);
    std::printf("  ratio (b + paint)/a: %.2f wall\n", bp / a);
    std::printf("  first load %.1f ms, its first paint %.1f ms\n", firstLoad, firstPaint);
    std::printf("  heap per loaded row above idle: %.0f bytes (target <= 400)"
                " [%zu -> %zu bytes in use]\n",
                perRow, idleHeap, loadedHeap);
    std::printf("  resident per loaded row above idle: %.0f bytes [%ld -> %ld KiB]\n",
                double(loadedRss - idleRss) * 1024.0 / double(loaded), idleRss, loadedRss);
    std::printf("  rows made into text for the first paint: %lld of %d\n",
                static_cast<long long>(rowsAsked), loaded);
    std::printf("  sizeof(ChequeRow) = %zu bytes\n", sizeof(ChequeRow));

    // (b'): the register's load alone, no view reacting to it.
    {
        auto alone = std::make_unique<BareRegister>(shown->run->session());
        const LoadPairs p =
            loadPairs(app, alone->reg, runs, [&] { return bareQuery(database.handle(), &rows); });
        if (rows != alone->reg.rows().rowCount())
            die("the register alone and the statement disagree on the number of rows");
        std::printf("  (b') the register's load, no view:  %8.1f ms %8.1f ms\n", median(p.full),
                    median(p.fullCpu));
        std::printf("  ratio b'/a: %.2f wall, %.2f cpu, median of the pairs\n", p.pairedWall(),
                    p.pairedCpu());
    }

    benchDepositMarking(app, tab, runs);
    shown.reset(); // the file's program lets go before the server's starts
#ifdef TALIRO_BENCH_SERVER
    benchServerLoad(app, path, onFile, runs);
#endif
    return 0;
}
