// Two measurements, each against a baseline taken in the same run:
//
//   (a) The automatic creation of specifications for one firm whose 200,000
//       unrealised cheques lie at 100 drawee banks (one group per bank), on a
//       fresh copy of a generated baza.db, against the same statements run by
//       the sqlite3 shell from a script on another fresh copy: BEGIN; the
//       grouping select; per group the highest number, the insert, the
//       highest id and the update, with the same parameters; COMMIT.
//       Target: ratio at most 1.2. Where PostgreSQL is installed, the same
//       on a private server: the run against the same statements sent by
//       psql (its variables standing for the parameters), each on a fresh
//       copy of the register made from a template database.
//   (b) The Wings transfer text of 50,000 cheques of the selected
//       specifications (about 22 MB), against the floor of that job: the
//       bare statement stepped through every row with the SQLite C API on
//       the same connection, reading the two columns the text needs, plus
//       writing a fresh block of memory of the text's size, page after page.
//       Where touching new memory is slow, writing the text's bytes is most
//       of the job, so the floor counts it; the cost of one fresh page,
//       measured in the same run, is printed beside the figures.
//       Target: ratio at most 1.3.
//   (c) The specification register's list of 20,000 specifications (every
//       firm, a wide date range) loaded by the register (SpecRegister::load:
//       the one query pass and model reset, the first row selected and its
//       cheques read, the status text made), against two baselines on the
//       same connection: the floor, the bare list statement stepped through
//       the SQLite C API reading the columns the rows keep, plus writing a
//       fresh block of memory of the rows' size; and the store's list put
//       into the row model alone, which is what a load did before the
//       register had a controller of its own. No target: nothing may be
//       slower than before.
//
// Runs alternate and each ratio is the median of the ratios of the runs, as
// the machine may be shared.
//
//   bench_specs [runs of (a)] [runs of (b)] [runs of (c)]

#include "BanksStore.h"
#include "Clock.h"
#include "Database.h"
#include "ErrorBoundary.h"
#include "FirmsStore.h"
#include "Interaction.h"
#include "JulianDate.h"
#include "Query.h"
#include "RowModel.h"
#include "Settings.h"
#include "SpecCreation.h"
#include "SpecRegister.h"
#include "SpecsStore.h"
#include "WaitIndicator.h"
#include "WingsTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sqlite3.h>
#include <vector>

#include "BenchMeasure.h"

#ifdef TALIRO_BENCH_SERVER
#include "ChequesStore.h"
#include "PgServer.h"
#endif

namespace {

[[noreturn]] void die(const QString& what) {
    std::fprintf(stderr, "bench_specs: %s\n", qPrintable(what));
    std::exit(1);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void makeDb(const QString& out, const QStringList& extra) {
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral(MAKE_DB),
               QStringList{"--schema", TALIRO_SCHEMA, "--out", out, "--today", "2025-03-15"} +
                   extra);
    if (!make.waitForFinished(-1) || make.exitStatus() != QProcess::NormalExit ||
        make.exitCode() != 0)
        die("make_db failed");
}

void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to))
        die("cannot copy " + from);
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// CPU time of this thread, page faults included: on a shared machine the
// time spent waiting for the processor is not the work's.
double cpuMs() {
    return bench::threadCpuMs();
}

// ---- (a) ----------------------------------------------------------------

const int kFirm = 1;
const int kReceiving = 1;
const QDate kDueFrom(2000, 1, 1);
const QDate kDueTo(2100, 12, 31);
const QDate kCreated(2025, 3, 15);
const QDate kOrderDue(2025, 3, 16);

struct Group {
    int bank;
    double value;
};

// Opens the register a run works on: a file, or a database on a server.
using Opener = std::function<void(Database&)>;

Opener fileAt(const QString& path) {
    return [path](Database& db) { db.openFile(path); };
}

// The groups as the run will find them, read before anything is timed.
std::vector<Group> groupsOf(const Opener& open) {
    Database db;
    open(db);
    Query q(db);
    q.add("select id_banke,sum(iznos) as vrednost from Cekovi C");
    q.add("where realizovano=false and (d_dospeca>=:dod and d_dospeca<=:ddo) and "
          "id_firme=:id_firme");
    q.add("GROUP BY ID_BANKE");
    q.bindInt("id_firme", kFirm);
    q.bindDate("dod", kDueFrom);
    q.bindDate("ddo", kDueTo);
    std::vector<Group> groups;
    for (q.open(); !q.eof(); q.next())
        groups.push_back({q.asInt("id_banke"), q.asDouble("vrednost")});
    return groups;
}

QString number(double v) {
    return QString::number(v, 'g', 17);
}

// The statements of a run as a script, with the same texts and parameters as
// the program: for the sqlite3 shell (.parameter), or for psql (\set, and the
// locks the program takes on a server; the new id comes back through
// \gset). On the file the new ids are known: the firm has no specification
// yet.
QString runScript(const std::vector<Group>& groups, bool psql) {
    QString s;
    auto param = [&](const char* name, const QString& value) {
        s += psql ? QStringLiteral("\\set %1 %2\n").arg(QLatin1String(name), value)
                  : QStringLiteral(".parameter set :%1 %2\n").arg(QLatin1String(name), value);
    };
    if (!psql)
        s += ".parameter init\n";
    s += "BEGIN;\n";
    param("id_firme", QString::number(kFirm));
    param("dod", number(julian::fromDate(kDueFrom)));
    param("ddo", number(julian::fromDate(kDueTo)));
#ifdef TALIRO_BENCH_SERVER
    if (psql)
        s += QStringLiteral("SELECT pg_advisory_xact_lock(%1, %2);\nSELECT "
                            "pg_advisory_xact_lock(%3, 0);\n")
                 .arg(specs::kNumbersLock)
                 .arg(kFirm)
                 .arg(ChequesStore::kSaveLock);
#endif
    s += "select id_banke,sum(iznos) as vrednost from Cekovi C\n"
         "where realizovano=false and (d_dospeca>=:dod and d_dospeca<=:ddo) and "
         "id_firme=:id_firme\n"
         "GROUP BY ID_BANKE\n"
         "ORDER BY ID_BANKE NULLS FIRST;\n";
    int id = 0;
    for (const Group& g : groups) {
        ++id;
        s += "select MAX(br) as broj from specifikacije where id_firme=:id_firme;\n";
        param("br", QString::number(id));
        param("id_trasata", QString::number(g.bank));
        param("id_prijemno", QString::number(kReceiving));
        param("datum", number(julian::fromDate(kCreated)));
        param("vrednost", number(g.value));
        param("dospece", number(julian::fromDate(kOrderDue)));
        s += "INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,vrednost,"
             "dospece)\n"
             "VALUES (:br,:id_trasata,:id_firme,:id_prijemno,:datum,:vrednost,:dospece) "
             "RETURNING id";
        s += psql ? " \\gset\n\\set id_spec :id\n" : ";\n";
        param("d_dospeca", number(julian::fromDate(kOrderDue)));
        param("id_banke", QString::number(g.bank));
        if (!psql)
            param("id_spec", QString::number(id));
        param("dr", number(julian::fromDate(kOrderDue)));
        s += "UPDATE cekovi SET id_spec=:id_spec,realizovano=true,d_realizacije=:dr\n"
             ",d_dospeca=:d_dospeca\n"
             "where realizovano=false and (d_dospeca >=:dod and d_dospeca <=:ddo)\n"
             "and id_firme=:id_firme and id_banke=:id_banke;\n";
    }
    s += "COMMIT;\n";
    return s;
}

double runShell(const QString& db, const QString& script) {
    QProcess shell;
    shell.setStandardInputFile(script);
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), db});
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
        shell.exitCode() != 0)
        die("the sqlite3 shell failed");
    return ms(t);
}

double runProgram(const Opener& open, size_t expectedGroups) {
    QElapsedTimer t;
    t.start();
    Database db;
    open(db);
    specs::CreationInput in;
    in.firm = kFirm;
    in.receivingBank = kReceiving;
    in.dueFrom = kDueFrom;
    in.dueTo = kDueTo;
    in.created = kCreated;
    in.orderDue = kOrderDue;
    in.groupByBank = true;
    in.correctDueDate = true;
    const auto made = specs::createSpecifications(db, in);
    const double elapsed = ms(t);
    if (made.size() != expectedGroups)
        die("the run made a different number of specifications");
    return elapsed;
}

// Both runs must leave the same file content behind.
QString fingerprint(const Opener& open) {
    Database db;
    open(db);
    Query q(db);
    q.add("select count(*) as n,coalesce(sum(vrednost),0) as v,coalesce(sum(br*id_trasata),0) "
          "as b from specifikacije");
    q.open();
    QString out = QStringLiteral("%1 %2 %3")
                      .arg(q.asInt("n"))
                      .arg(number(q.asDouble("v")), number(q.asDouble("b")));
    q.close();
    q.clear();
    q.add("select count(*) as n,coalesce(sum(id_spec),0) as s,coalesce(sum(d_dospeca),0) as d "
          "from cekovi where realizovano=true");
    q.open();
    out += QStringLiteral(" | %1 %2 %3")
               .arg(q.asInt("n"))
               .arg(number(q.asDouble("s")), number(q.asDouble("d")));
    return out;
}

// One run's fresh copies of the register: the program works on one, the
// baseline tool (`runTool`) on the other; `done` lets them go.
struct RunPair {
    Opener program, tool;
    std::function<double()> runTool;
    std::function<void()> done;
};

struct Runs {
    std::vector<double> program, tool, ratios;
};

// The creation run against the same statements sent by `toolName`, on fresh
// copies each time, alternating which goes first so neither always finds the
// cache warmer; both must leave the same data.
Runs alternate(int runs, size_t groups, const char* toolName,
               const std::function<RunPair()>& fresh) {
    Runs r;
    for (int i = 0; i < runs; ++i) {
        const RunPair pair = fresh();
        double p = 0, s = 0;
        if (i % 2 == 0) {
            p = runProgram(pair.program, groups);
            s = pair.runTool();
        } else {
            s = pair.runTool();
            p = runProgram(pair.program, groups);
        }
        const QString fa = fingerprint(pair.program), fb = fingerprint(pair.tool);
        if (fa != fb)
            die(QStringLiteral("the program and %1 left different data: %2 / %3")
                    .arg(QLatin1String(toolName), fa, fb));
        r.program.push_back(p);
        r.tool.push_back(s);
        r.ratios.push_back(p / s);
        std::printf("    run %d: program %.0f ms, %s %.0f ms, ratio %.3f\n", i + 1, p, toolName, s,
                    p / s);
        if (pair.done)
            pair.done();
    }
    return r;
}

#ifdef TALIRO_BENCH_SERVER
double runPsql(const ConnectionSettings& db, const QString& script) {
    QProcess psql;
    psql.setStandardOutputFile(QProcess::nullDevice());
    psql.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    psql.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
               {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", db.host, "-p", QString::number(db.port),
                "-U", db.user, "-d", db.database, "-f", script});
    if (!psql.waitForFinished(-1) || psql.exitStatus() != QProcess::NormalExit ||
        psql.exitCode() != 0)
        die("psql failed");
    return ms(t);
}

void benchServerCreation(const QString& dir, const QString& file, int runs, double fileProgram,
                         double fileShell, double fileRatio) {
    if (!PgServer::installed()) {
        std::printf("    server: skipped (%s)\n", qPrintable(PgServer::skipReason()));
        return;
    }
    PgServer* server = PgServer::instance();
    if (!server)
        die("the private PostgreSQL server did not start");
    // The register on the server once; each run works on copies of it.
    ConnectionSettings base;
    try {
        base = server->copyOf(file);
    } catch (const std::exception& e) {
        die(e.what());
    }
    const auto onServer = [](const ConnectionSettings& c) -> Opener {
        return [c](Database& db) { db.openServer(c); };
    };
    // The server adds up the amounts itself; its sums go into the script.
    const std::vector<Group> groups = groupsOf(onServer(base));
    ConnectionSettings admin = base;
    admin.database = QStringLiteral("postgres");
    int copies = 0;
    auto freshCopy = [&] {
        ConnectionSettings c = base;
        c.database = QStringLiteral("%1_run%2").arg(base.database).arg(++copies);
        PgServer::query(
            admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(c.database, base.database));
        return c;
    };
    const QString scriptPath = dir + "/creation-psql.sql";
    {
        QFile f(scriptPath);
        if (!f.open(QIODevice::WriteOnly))
            die("cannot write the script");
        f.write(runScript(groups, true).toUtf8());
    }
    std::printf("    on a private PostgreSQL server, %zu groups:\n", groups.size());
    const Runs r = alternate(runs, groups.size(), "psql", [&] {
        const ConnectionSettings a = freshCopy(), b = freshCopy();
        return RunPair{onServer(a), onServer(b), [b, scriptPath] { return runPsql(b, scriptPath); },
                       [a, b, admin] {
                           for (const ConnectionSettings& c : {a, b})
                               PgServer::query(admin,
                                               QStringLiteral("DROP DATABASE %1").arg(c.database));
                       }};
    });
    std::printf("    median: program %.0f ms, psql %.0f ms (file: program %.0f ms, sqlite3 shell "
                "%.0f ms)\n",
                median(r.program), median(r.tool), fileProgram, fileShell);
    std::printf("    RATIO creation/psql on the server = %.3f (target <= 1.2); on the file %.3f\n",
                median(r.ratios), fileRatio);
}
#endif

void benchCreation(const QString& dir, int runs) {
    const QString base = dir + "/creation.db";
    makeDb(base, {"--cheques", "200000", "--firms", "1", "--banks", "100"});
    const auto groups = groupsOf(fileAt(base));
    const QString scriptPath = dir + "/creation.sql";
    {
        QFile f(scriptPath);
        if (!f.open(QIODevice::WriteOnly))
            die("cannot write the script");
        f.write(runScript(groups, false).toUtf8());
    }
    std::printf("(a) creation: 200,000 unrealised cheques of one firm, %zu groups\n",
                groups.size());
    const Runs r = alternate(runs, groups.size(), "sqlite3 shell", [&] {
        const QString a = dir + "/a.db", b = dir + "/b.db";
        copyFile(base, a);
        copyFile(base, b);
        return RunPair{
            fileAt(a), fileAt(b), [b, scriptPath] { return runShell(b, scriptPath); }, {}};
    });
    std::printf("    median: program %.0f ms, sqlite3 shell %.0f ms\n", median(r.program),
                median(r.tool));
    std::printf("    RATIO creation/shell = %.3f (target <= 1.2)\n", median(r.ratios));
#ifdef TALIRO_BENCH_SERVER
    benchServerCreation(dir, base, runs, median(r.program), median(r.tool), median(r.ratios));
#endif
}

// ---- (b) ----------------------------------------------------------------

const char* kWingsStatement =
    "select *,(select ozn_wings from radnje where id=CE.id_radnje) as Partner\n"
    "from cekovi CE where id_spec in (%1)";

double bareWings(sqlite3* db, const QByteArray& sql, long* rows, double* cpu) {
    const double cpu0 = cpuMs();
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        die(QString::fromUtf8(sqlite3_errmsg(db)));
    int partner = -1, amount = -1;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        if (qstricmp(sqlite3_column_name(st, c), "Partner") == 0)
            partner = c;
        if (qstricmp(sqlite3_column_name(st, c), "Iznos") == 0 && amount < 0)
            amount = c;
    }
    long n = 0;
    double sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        sink += sqlite3_column_double(st, amount);
        sink += double(sqlite3_column_bytes(st, partner));
        sink += double(sqlite3_column_text(st, partner) ? 1 : 0);
    }
    sqlite3_finalize(st);
    const double elapsed = ms(t);
    *cpu = cpuMs() - cpu0;
    if (sink == 0)
        die("nothing was read");
    *rows = n;
    return elapsed;
}

void benchWings(const QString& dir, int runs) {
    const QString path = dir + "/wings.db";
    makeDb(path, {"--cheques", "50000", "--firms", "1", "--banks", "8"});
    Database db(path);
    specs::CreationInput in;
    in.firm = 1;
    in.receivingBank = 1;
    in.dueFrom = kDueFrom;
    in.dueTo = kDueTo;
    in.created = kCreated;
    in.orderDue = kOrderDue;
    const std::vector<int> ids = specs::createSpecifications(db, in);
    SpecsStore transfer(db);
    QString idList;
    for (int id : ids)
        idList += (idList.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(id);
    const QByteArray sql = QString::fromLatin1(kWingsStatement).arg(idList).toUtf8();

    // Per run: the text, the bare statement, and writing the text's size into
    // fresh memory; wall and CPU time of each.
    std::vector<double> text, bare, fill, floors, ratios, bareRatios;
    std::vector<double> textCpu, bareCpu, fillCpu, floorCpu, cpuRatios;
    std::vector<double> pageUs;
    long rows = 0;
    qsizetype lines = 0, bytes = 0;
    for (int i = 0; i < runs + 1; ++i) {
        double bc = 0;
        const double b = bareWings(db.handle(), sql, &rows, &bc);
        double cpu0 = cpuMs();
        QElapsedTimer t;
        t.start();
        const QByteArray out = transfer.wingsTransfer(ids);
        const double w = ms(t);
        const double wc = cpuMs() - cpu0;
        lines = out.count('\n');
        bytes = out.size();
        cpu0 = cpuMs();
        const double f = bench::fillFreshMs(size_t(bytes));
        const double fc = cpuMs() - cpu0;
        const double page = bench::pageTouchUs(size_t(bytes));
        if (i == 0)
            continue; // the first pass warms the cache
        text.push_back(w);
        bare.push_back(b);
        fill.push_back(f);
        floors.push_back(b + f);
        ratios.push_back(w / (b + f));
        bareRatios.push_back(w / b);
        textCpu.push_back(wc);
        bareCpu.push_back(bc);
        fillCpu.push_back(fc);
        floorCpu.push_back(bc + fc);
        cpuRatios.push_back(wc / (bc + fc));
        pageUs.push_back(page);
    }
    if (rows != 50000 || lines != 56 * rows)
        die("the text does not hold 56 lines for each of the 50,000 cheques");
    const double pages = double(bytes) / double(bench::kPageBytes);
    std::printf("(b) Wings transfer: %ld cheques of %zu specifications, %lld lines, %.1f MB"
                " (%.0f pages of 4 KiB)\n",
                rows, ids.size(), qlonglong(lines), double(bytes) / 1e6, pages);
    std::printf("    touching one fresh 4 KiB page: %.2f us (median of %zu runs);"
                " the text's pages alone: %.1f ms\n",
                median(pageUs), pageUs.size(), median(pageUs) * pages / 1e3);
    std::printf("    median wall: text %.1f ms; floor %.1f ms = bare statement %.1f ms"
                " + fresh fill %.1f ms\n",
                median(text), median(floors), median(bare), median(fill));
    std::printf("    median CPU:  text %.1f ms; floor %.1f ms = bare statement %.1f ms"
                " + fresh fill %.1f ms\n",
                median(textCpu), median(floorCpu), median(bareCpu), median(fillCpu));
    std::printf("    RATIO wings/floor = %.3f (target <= 1.3); in CPU time %.3f\n", median(ratios),
                median(cpuRatios));
    std::printf("    (wings/bare statement alone = %.3f)\n", median(bareRatios));
}

// ---- (c) ----------------------------------------------------------------

// Nobody at the screen: every box is taken as read, every question as No.
class NobodyThere : public Interaction {
public:
    void message(const QString&) override {}
    void warning(const QString& text) override { die("a warning: " + text); }
    void error(const QString&, const QString& text) override { die("an error: " + text); }
    void information(const QString&) override {}
    bool askYesNo(const QString&, const QString&, Preselected) override { return false; }
    bool askOkNo(const QString&, const QString&) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> askPassword(const QString&) override { return std::nullopt; }
    std::optional<QString> askSaveFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool continueAfterError(const QString& text) override { die("a failure: " + text); }
};

struct NoWait : WaitIndicator {
    void showWait() override {}
    void closeWait() override {}
};

struct NoWindow : SpecRegister::CreationPrompt, SpecRegister::Output {
    bool choose(const Offer&, const LeftOutCount&, const Run&) override { return false; }
    void print(SpecRegister::Document, const SpecSelection&) override {}
    void copyToClipboard(const QByteArray&) override {}
};

const int kSpecs = 20000;
const QDate kListFrom(2000, 1, 1);
const QDate kListTo(2100, 12, 31);

const char* kListStatement = "select *,\n"
                             "(select naziv from firme where ID=S.ID_FIRME) as firma,\n"
                             "(select naziv from banke where ID=S.ID_TRASATA) as trasat,\n"
                             "(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka\n"
                             "from specifikacije S where 1=1\n"
                             "and (datum >=:dod and datum<=:ddo)";

double bareList(sqlite3* db, long* rows, double* cpu) {
    const double cpu0 = cpuMs();
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kListStatement, -1, &st, nullptr) != SQLITE_OK)
        die(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":dod"), julian::fromDate(kListFrom));
    sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":ddo"), julian::fromDate(kListTo));
    std::vector<int> columns;
    for (const char* name : {"id", "vrednost", "datum", "br", "firma", "trasat", "pm_banka"})
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (qstricmp(sqlite3_column_name(st, c), name) == 0) {
                columns.push_back(c);
                break;
            }
    if (columns.size() != 7)
        die("the list statement lacks a column");
    long n = 0;
    double sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        sink += sqlite3_column_double(st, columns[1]) + sqlite3_column_double(st, columns[2]);
        sink += double(sqlite3_column_int(st, columns[0]));
        for (size_t c = 3; c < columns.size(); ++c)
            sink += double(sqlite3_column_bytes(st, columns[c]));
    }
    sqlite3_finalize(st);
    const double elapsed = ms(t);
    *cpu = cpuMs() - cpu0;
    if (sink == 0)
        die("nothing was read");
    *rows = n;
    return elapsed;
}

void benchRegisterList(const QString& dir, int runs) {
    const QString path = dir + "/list.db";
    makeDb(path, {"--cheques", "2000", "--firms", "20", "--banks", "40"});
    {
        // 20,000 specifications over ten years, every firm, drawee and
        // receiving bank; the first one's cheques, as a load shows them.
        Database db(path);
        Query q(db);
        q.add(
            QStringLiteral(
                "with recursive n(i) as (select 0 union all select i+1 from n where i<%1) "
                "insert into specifikacije "
                "(br,id_trasata,id_firme,id_prijemno,datum,vrednost,dospece) "
                "select i/20+1,1+(i*7)%40,1+i%20,1+(i*3)%40,%2+(i%3650),1000+i*0.25,%2+(i%3650)+1 "
                "from n")
                .arg(kSpecs - 1)
                .arg(julian::fromDate(QDate(2015, 1, 1)), 0, 'f', 1));
        q.exec();
        q.clear();
        q.add("update cekovi set id_spec=1,realizovano=true where id<=25");
        q.exec();
        db.commitRetain();
    }
    Database db(path);
    SpecsStore specs(db);
    FirmsStore firms(db);
    BanksStore banks(db);
    SystemClock clock;
    SettingsValues settings;
    settings.remembered.specFirm = -1;
    settings.remembered.receivingBank = -1;
    NobodyThere nobody;
    ErrorBoundary boundary(db, nobody);
    NoWait wait;
    NoWindow window;
    SpecRegister reg({specs, firms, banks, clock, settings, nullptr}, {nobody, boundary, wait},
                     window, window);
    reg.fillFilters();
    reg.setDates(kListFrom, kListTo);
    // The list as the store gives it, into a row model of the same columns.
    RowModel<SpecRow> plain({{QStringLiteral("IZNOS"),
                              [](const SpecRow& r) { return QString::number(r.spec.value.dinars()); }}});
    SpecFilter everything;
    everything.from = kListFrom;
    everything.to = kListTo;

    std::vector<double> load, bare, fill, store, floors, ratios, storeRatios;
    std::vector<double> loadCpu, floorCpu, cpuRatios;
    long rows = 0;
    const size_t rowBytes = size_t(kSpecs) * (sizeof(SpecRow) + 4 * 2 * 16);
    for (int i = 0; i < runs + 1; ++i) {
        double bc = 0;
        const double b = bareList(db.handle(), &rows, &bc);
        double cpu0 = cpuMs();
        QElapsedTimer t;
        t.start();
        reg.load();
        const double l = ms(t);
        const double lc = cpuMs() - cpu0;
        if (reg.specModel().rowCount() != kSpecs || reg.chequeModel().rowCount() != 25 ||
            reg.selectedSpecRows() != std::vector<int>{0})
            die("the register did not load the list");
        t.start();
        plain.setRows(specs.list(everything));
        const double p = ms(t);
        cpu0 = cpuMs();
        const double f = bench::fillFreshMs(rowBytes);
        const double fc = cpuMs() - cpu0;
        db.releaseIdle();
        if (i == 0)
            continue; // the first pass warms the cache
        load.push_back(l);
        bare.push_back(b);
        fill.push_back(f);
        store.push_back(p);
        floors.push_back(b + f);
        ratios.push_back(l / (b + f));
        storeRatios.push_back(l / p);
        loadCpu.push_back(lc);
        floorCpu.push_back(bc + fc);
        cpuRatios.push_back(lc / (bc + fc));
    }
    if (rows != kSpecs)
        die("the bare statement read another number of rows");
    std::printf("(c) specification register: %ld specifications listed\n", rows);
    std::printf("    median wall: register load %.1f ms; floor %.1f ms = bare statement %.1f ms"
                " + fresh fill %.1f ms; store list into a row model %.1f ms\n",
                median(load), median(floors), median(bare), median(fill), median(store));
    std::printf("    median CPU:  register load %.1f ms; floor %.1f ms\n", median(loadCpu),
                median(floorCpu));
    std::printf("    RATIO load/floor = %.3f; in CPU time %.3f; load/(store list + model) = %.3f\n",
                median(ratios), median(cpuRatios), median(storeRatios));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // 0 runs of a measurement leave it out.
    const int creationRuns = argc > 1 ? std::max(0, atoi(argv[1])) : 3;
    const int wingsRuns = argc > 2 ? std::max(0, atoi(argv[2])) : 9;
    const int listRuns = argc > 3 ? std::max(0, atoi(argv[3])) : 9;
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        die("the sqlite3 shell is not installed");
    QTemporaryDir dir;
    if (!dir.isValid())
        die("no temporary directory");
    std::printf("SQLite %s\n", sqlite3_libversion());
    if (creationRuns > 0)
        benchCreation(dir.path(), creationRuns);
    if (wingsRuns > 0)
        benchWings(dir.path(), wingsRuns);
    if (listRuns > 0)
        benchRegisterList(dir.path(), listRuns);
    return 0;
}
