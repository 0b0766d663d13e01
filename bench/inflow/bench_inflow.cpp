// The inflow view on a generated register of 200,000 cheques (4 firms of 5
// units each, 10 banks; due up to a year after their receipt, those due
// before this month on specifications), the default range and filters.
//
//   (a) the view's grouped statement alone, as the store runs it, stepped
//       through every row with the SQLite C API on the program's own
//       connection, each column read once;
//   (a') for comparison, the least statement for one stacking (grouped by
//       day and bank only);
//   (b) the view's figures: the statement through the store, the groups
//       folded into the periods and stacks, the table's rows.
//   Target b/a <= 1.3 (the median of the ratios of each load to the bare run
//   just before it, as the machine may be shared).
//
//   (c) switching the period or the stacking in the shown tab, until the
//       chart and the table are painted again;
//   (d) QCustomPlot drawing the same bars from prepared data: the same
//       parts with their keys, values and looks, the same labels and legend,
//       on a plot of the chart's size.
//   Target c/d < 1.5 (the median of the pairs, which alternate).
//
// Then, where PostgreSQL is installed, (a) and (b) on a private server (the
// statement through libpq on a connection of its own).
//
//   bench_inflow [runs] [cheques]

#include "ErrorBoundary.h"
#include "FixedClock.h"
#include "InflowChart.h"
#include "InflowController.h"
#include "InflowStore.h"
#include "InflowTab.h"
#include "JulianDate.h"
#include "ListPrinters.h"
#include "RawPrinter.h"
#include "RecordingShell.h"
#include "Session.h"
#include "SessionRun.h"
#include "WaitWindow.h"
#include "WindowInteraction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <vector>

#include "BenchMeasure.h"

#ifdef TALIRO_BENCH_SERVER
#include "PgServer.h"
#include "PgStatementText.h"
#include "PqLibrary.h"
#endif

using inflow::Period;
using inflow::Stacking;

namespace {

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "bench_inflow: %s\n", what);
    std::exit(1);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size(); ++i)
        r.push_back(a[i] / b[i]);
    return r;
}

struct Span {
    QElapsedTimer wall;
    double cpu0 = 0;
    void start() {
        wall.start();
        cpu0 = bench::threadCpuMs();
    }
    double wallMs() const { return double(wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return bench::threadCpuMs() - cpu0; }
};

bool makeRegister(const QString& path, int cheques) {
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral(MAKE_DB),
               {"--schema", QStringLiteral(TALIRO_SCHEMA), "--out", path, "--cheques",
                QString::number(cheques), "--firms", "4", "--units", "5", "--banks", "10",
                "--due-days", "365", "--specs"});
    return make.waitForFinished(600000) && make.exitStatus() == QProcess::NormalExit &&
           make.exitCode() == 0;
}

// The program's own run over the register, started as the program starts
// it (on the server that Opcije.ini names, where there is one).
struct Run {
    QtInteraction ui;
    FixedClock clock{QDate::currentDate()};
    ListPrinters printers;
    SystemRawPrinter rawPrinter;
    RecordingShell shell;
    WaitWindow wait;
    std::unique_ptr<SessionRun> run;

    explicit Run(const QString& dir, const std::optional<ConnectionSettings>& server = {}) {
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
        if (!run)
            die("the register did not open");
    }
    Session& session() { return run->session(); }
    ErrorBoundary& boundary() { return run->boundary(); }
};

// The least statement that gives the figures of one stacking: by day and
// bank only.
const char* kOneStacking =
    "select case when C.d_dospeca<:danas then 0 else 2 end as vrsta,\n"
    "case when C.d_dospeca<:danas then 0 else C.d_dospeca end as dan,\n"
    "C.id_banke as banka,sum(C.iznos) as iznos,count(*) as broj\n"
    "from cekovi C\n"
    "where C.realizovano=false and (C.d_dospeca<:danas or (C.d_dospeca>=:dod and "
    "C.d_dospeca<=:ddo))\n"
    "group by 1,2,3\n"
    "union all\n"
    "select 1,S.datum,C.id_banke,sum(C.iznos),count(*)\n"
    "from specifikacije S join cekovi C on C.id_spec=S.id\n"
    "where C.realizovano=true and S.datum>=:dod and S.datum<=:ddo\n"
    "group by S.datum,C.id_banke";

// A statement stepped through every row, each column read once.
std::pair<double, double> bare(sqlite3* db, const QByteArray& sql, const inflow::Filter& f,
                               const QDate& today, long* rowsOut) {
    Span t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        die(sqlite3_errmsg(db));
    const auto bind = [&](const char* name, const QDate& d) {
        const int i = sqlite3_bind_parameter_index(st, name);
        if (i > 0)
            sqlite3_bind_double(st, i, julian::fromDate(d));
    };
    bind(":danas", today);
    bind(":dod", f.from);
    bind(":ddo", f.to);
    const int columns = sqlite3_column_count(st);
    long rows = 0;
    double sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            sink += sqlite3_column_type(st, c) == SQLITE_INTEGER ? double(sqlite3_column_int(st, c))
                                                                 : sqlite3_column_double(st, c);
    }
    sqlite3_finalize(st);
    if (sink == 0)
        die("nothing was read");
    *rowsOut = rows;
    return {t.wallMs(), t.cpuMs()};
}

struct Pairs {
    std::vector<double> bare, bareCpu, full, fullCpu;
};

Pairs loadPairs(int runs, inflow::Controller& c,
                const std::function<std::pair<double, double>()>& a) {
    Pairs p;
    for (int i = 0; i < runs; ++i) {
        const auto [wall, cpu] = a();
        p.bare.push_back(wall);
        p.bareCpu.push_back(cpu);
        Span s;
        s.start();
        c.load();
        p.full.push_back(s.wallMs());
        p.fullCpu.push_back(s.cpuMs());
    }
    return p;
}

// What the chart shows, as QCustomPlot is given it: every part's keys,
// values and looks, the labels, the legend and the ranges.
struct Prepared {
    struct Part {
        QVector<double> keys, values;
        QBrush brush;
        QPen pen;
        double width;
    };
    std::vector<Part> parts;
    std::vector<std::pair<QString, QBrush>> legend;
    QMap<double, QString> labels;
    QCPRange x, y;
};

Prepared prepared(const InflowChart& chart) {
    Prepared p;
    // Bottom up, as they are stacked: each part's base is the one below.
    std::vector<QCPBars*> chain;
    for (QCPBars* part : chart.barParts())
        if (!part->barBelow())
            for (QCPBars* b = part; b; b = b->barAbove())
                chain.push_back(b);
    for (QCPBars* b : chain) {
        Prepared::Part part{{}, {}, b->brush(), b->pen(), b->width()};
        for (auto it = b->data()->constBegin(); it != b->data()->constEnd(); ++it) {
            part.keys << it->key;
            part.values << it->value;
        }
        p.parts.push_back(std::move(part));
    }
    for (int i = 0; i < chart.legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(chart.legend->item(i)))
            p.legend.emplace_back(item->plottable()->name(), item->plottable()->brush());
    p.labels = chart.slotLabels();
    p.x = chart.xAxis->range();
    p.y = chart.yAxis->range();
    return p;
}

// A plain QCustomPlot laid out as the chart is: the legend under the axes.
class Baseline : public QCustomPlot {
public:
    Baseline() {
        ticker_ = QSharedPointer<QCPAxisTickerText>::create();
        xAxis->setTicker(ticker_);
        xAxis->grid()->setVisible(false);
        yAxis->setNumberFormat(QStringLiteral("f"));
        yAxis->setNumberPrecision(0);
        legend->setVisible(true);
        legend->setFillOrder(QCPLegend::foColumnsFirst);
        plotLayout()->addElement(1, 0, legend);
        plotLayout()->setRowStretchFactor(1, 0.001);
    }
    void draw(const Prepared& p, int wrap) {
        clearPlottables();
        QCPBars* below = nullptr;
        for (const Prepared::Part& part : p.parts) {
            auto* b = new QCPBars(xAxis, yAxis);
            b->setData(part.keys, part.values, true);
            b->setBrush(part.brush);
            b->setPen(part.pen);
            b->setWidth(part.width);
            b->removeFromLegend();
            if (below)
                b->moveAbove(below);
            below = b;
        }
        for (const auto& [name, brush] : p.legend) {
            auto* entry = new QCPBars(xAxis, yAxis);
            entry->setName(name);
            entry->setBrush(brush);
        }
        legend->setWrap(wrap);
        legend->setFillOrder(QCPLegend::foColumnsFirst, true);
        ticker_->setTicks(p.labels);
        xAxis->setRange(p.x);
        yAxis->setRange(p.y);
        replot(rpImmediateRefresh);
    }

private:
    QSharedPointer<QCPAxisTickerText> ticker_;
};

void benchSwitching(QApplication& app, Run& run, const QString& dir, int runs) {
    InflowTab tab({{run.ui, run.boundary(), run.wait},
                   run.session().inflow(),
                   run.session().firms(),
                   run.session().banks(),
                   run.clock,
                   run.session().settings(),
                   {run.ui, run.printers, run.clock, dir},
                   {}});
    tab.resize(1000, 700);
    tab.show();
    app.processEvents();
    tab.activate();
    app.processEvents();

    // Every switch the user can make, each once, in a ring.
    struct Switch {
        bool period;
        Period p;
        Stacking s;
        const char* name;
    };
    const std::vector<Switch> ring = {
        {true, Period::Week, Stacking::Bank, "to weeks"},
        {false, Period::Week, Stacking::Unit, "to units"},
        {true, Period::Day, Stacking::Unit, "to days"},
        {false, Period::Day, Stacking::Bank, "to banks"},
        {true, Period::Month, Stacking::Bank, "to months"},
        {false, Period::Month, Stacking::Unit, "to units"},
        {false, Period::Month, Stacking::Bank, "to banks"},
    };
    const auto apply = [&](const Switch& w) {
        if (w.period)
            tab.setPeriod(w.p);
        else
            tab.setStacking(w.s);
        app.processEvents();
    };
    // What each switch ends in, as prepared data.
    std::vector<Prepared> views;
    for (const Switch& w : ring) {
        apply(w);
        views.push_back(prepared(tab.chart()));
    }
    Baseline base;
    base.setFont(tab.chart().font());
    base.legend->setFont(tab.chart().legend->font());
    base.resize(tab.chart().size());
    base.show();
    app.processEvents();
    const int wrap = tab.chart().legend->wrap();

    // (c) a switch as the tab makes it, up to the moment the chart has been
    // painted (its replot paints at once and then says so); (c') up to the
    // end of the switch with the table and the panel painted too.
    qint64 chartDone = 0;
    QObject::connect(&tab.chart(), &QCustomPlot::afterReplot,
                     [&chartDone] { chartDone = bench::monotonicNs(); });
    std::vector<double> chart, whole, baseline, baseWhole, folded;
    std::vector<double> perKind[2], basePerKind[2];
    const int total = std::max(runs, 2) * int(ring.size());
    for (int i = 0; i < total; ++i) {
        const size_t k = size_t(i) % ring.size();
        const auto measureSwitch = [&] {
            const qint64 start = bench::monotonicNs();
            apply(ring[k]);
            whole.push_back(double(bench::monotonicNs() - start) / 1e6);
            chart.push_back(double(chartDone - start) / 1e6);
            perKind[ring[k].period ? 0 : 1].push_back(chart.back());
        };
        const auto measureBase = [&] {
            const qint64 start = bench::monotonicNs();
            base.draw(views[k], wrap);
            baseline.push_back(double(bench::monotonicNs() - start) / 1e6);
            basePerKind[ring[k].period ? 0 : 1].push_back(baseline.back());
            app.processEvents();
            baseWhole.push_back(double(bench::monotonicNs() - start) / 1e6);
        };
        // Which goes first alternates with each round of the ring.
        if ((i / int(ring.size())) % 2 == 0) {
            measureSwitch();
            measureBase();
        } else {
            measureBase();
            measureSwitch();
        }
    }
    inflow::Controller& c = tab.controller();
    // The folding alone, without drawing.
    for (int i = 0; i < total; ++i) {
        const Switch& w = ring[size_t(i) % ring.size()];
        Span s;
        s.start();
        if (w.period)
            c.setPeriod(w.p);
        else
            c.setStacking(w.s);
        folded.push_back(s.wallMs());
    }
    std::printf("switching the view, %d switches of each kind (chart %dx%d px, %s)\n", total,
                tab.chart().width(), tab.chart().height(), qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("                                                  wall\n");
    std::printf("  (c) a switch, up to the chart painted:       %8.2f ms\n", median(chart));
    std::printf("      ... of the period:                       %8.2f ms (d: %.2f ms)\n",
                median(perKind[0]), median(basePerKind[0]));
    std::printf("      ... of the stacking:                     %8.2f ms (d: %.2f ms)\n",
                median(perKind[1]), median(basePerKind[1]));
    std::printf("  (d) QCustomPlot, the same bars prepared:     %8.2f ms\n", median(baseline));
    std::printf("      folding the figures alone:               %8.2f ms\n", median(folded));
    std::printf("  RATIO c/d: %.2f, median of the pairs (target < 1.5); %.2f of the medians\n",
                median(ratios(chart, baseline)), median(chart) / median(baseline));
    std::printf("  (c') the whole switch, table painted too:    %8.2f ms, against (d) with its "
                "events done %.2f ms: %.2f\n",
                median(whole), median(baseWhole), median(ratios(whole, baseWhole)));
    size_t parts = 0;
    for (const Prepared& v : views)
        parts = std::max(parts, v.parts.size());
    std::printf("  the views have up to %zu parts of bars (a stack's share of one series)\n",
                parts);
}

#ifdef TALIRO_BENCH_SERVER
std::pair<double, double> bareServer(PGconn* conn, const QString& sql, const inflow::Filter& f,
                                     const QDate& today, long* rowsOut) {
    const PqLibrary& pq = PqLibrary::require();
    static const PgStatementText text = PgStatementText::from(sql);
    std::vector<QByteArray> values;
    for (const QString& name : text.parameters) {
        const QDate d = name == QLatin1String("danas") ? today
                        : name == QLatin1String("dod") ? f.from
                                                       : f.to;
        values.push_back(QByteArray::number(julian::fromDate(d), 'g', 17));
    }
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
    double sink = 0;
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < columns; ++c)
            if (!pq.PQgetisnull(r, i, c))
                sink += std::strtod(pq.PQgetvalue(r, i, c), nullptr);
    pq.PQclear(r);
    if (sink == 0)
        die("nothing was read from the server");
    *rowsOut = rows;
    return {t.wallMs(), t.cpuMs()};
}

void benchServer(const QString& file, int runs, const Pairs& onFile) {
    if (!PgServer::installed()) {
        std::printf("server: skipped (%s)\n", qPrintable(PgServer::skipReason()));
        return;
    }
    PgServer* server = PgServer::instance();
    if (!server)
        die("the private PostgreSQL server did not start");
    ConnectionSettings settings;
    try {
        settings = server->copyOf(file);
    } catch (const std::exception& e) {
        die(e.what());
    }
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/taliro-bench-XXXXXX"));
    Run run(dir.path(), settings);
    inflow::Controller c(run.session().inflow(), run.clock);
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
    const QString sql = inflow::Store::groupsText(c.filter());
    try {
        c.load(); // the server's cache warm
    } catch (const std::exception& e) {
        die(e.what());
    }
    bareServer(conn, sql, c.filter(), run.clock.today(), &rows);
    const Pairs p = loadPairs(
        runs, c, [&] { return bareServer(conn, sql, c.filter(), run.clock.today(), &rows); });
    pq.PQfinish(conn);
    std::printf("the view's figures on a private PostgreSQL server (%ld groups, %d runs, "
                "medians)\n",
                rows, runs);
    std::printf("                                      server wall  server cpu |  file wall\n");
    std::printf("  (a) bare grouped statement (libpq): %8.1f ms %8.1f ms | %8.1f ms\n",
                median(p.bare), median(p.bareCpu), median(onFile.bare));
    std::printf("  (b) the view's figures:             %8.1f ms %8.1f ms | %8.1f ms\n",
                median(p.full), median(p.fullCpu), median(onFile.full));
    std::printf("  RATIO b/a on the server: %.2f wall, %.2f cpu, median of the pairs "
                "(target <= 1.30)\n",
                median(ratios(p.full, p.bare)), median(ratios(p.fullCpu, p.bareCpu)));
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
    if (!makeRegister(path, count))
        die("make_db failed");

    Pairs onFile;
    {
        Run run(dir.path());
        inflow::Controller c(run.session().inflow(), run.clock);
        const inflow::Filter f = c.filter();
        const QDate today = run.clock.today();
        const QByteArray sql = inflow::Store::groupsText(f).toUtf8();
        long rows = 0, oneRows = 0;
        try {
            c.load(); // the file in the cache, the statement compiled once
        } catch (const std::exception& e) {
            die(e.what());
        }
        sqlite3* db = run.session().database().handle();
        bare(db, sql, f, today, &rows);
        std::vector<double> one;
        onFile = loadPairs(runs, c, [&] {
            one.push_back(bare(db, kOneStacking, f, today, &oneRows).first);
            return bare(db, sql, f, today, &rows);
        });
        const inflow::Cell all = c.figures().total();
        std::printf("the view's figures, %d cheques (%d in the view: %s), %ld groups "
                    "(%ld for one stacking); %d runs, medians\n",
                    count, all.count, qPrintable(inflow::money(all.para)), rows, oneRows, runs);
        std::printf("                                         wall        cpu\n");
        std::printf("  (a) bare grouped statement, C API:  %8.1f ms %8.1f ms\n",
                    median(onFile.bare), median(onFile.bareCpu));
        std::printf("  (a') least statement, one stacking: %8.1f ms\n", median(one));
        std::printf("  (b) the view's figures:             %8.1f ms %8.1f ms\n",
                    median(onFile.full), median(onFile.fullCpu));
        std::printf("  RATIO b/a: %.2f wall, %.2f cpu, median of the pairs (target <= 1.30)\n",
                    median(ratios(onFile.full, onFile.bare)),
                    median(ratios(onFile.fullCpu, onFile.bareCpu)));
        std::printf("  ratio b/a': %.2f wall, of the medians\n", median(onFile.full) / median(one));

        benchSwitching(app, run, dir.path(), runs);
    }
#ifdef TALIRO_BENCH_SERVER
    benchServer(path, runs, onFile);
#endif
    return 0;
}
