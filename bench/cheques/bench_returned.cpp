// Returned cheques on a generated baza.db of 200,000 cheques whose due
// cheques are on specifications, 2,000 of them returned (make_db --specs
// --returned):
//
//   (1) saving a cheque with both warnings' lookups before it (the cheque
//       already in the register, ChequesStore::findDuplicates, and the
//       drawer's returns still open, ReturnedChequesStore::openReturnsOf),
//       against the save with the duplicate lookup alone; saves of both
//       kinds alternate, the ratio is the median of each against the one
//       just before it (target <= 1.05), in wall and in CPU time;
//   (2) the follow-up register's load (ReturnedRegister::load: every return,
//       records and one model reset) against its bare statement stepped
//       through every row with the SQLite C API on the same connection, each
//       column read once (target <= 1.3);
//   (3) the specification register's load (SpecRegister::load: the rows, a
//       model reset, the first specification's cheques) with the returned
//       cheques' count and sum on each row, against the same load without
//       them (target <= 1.1).
//
//   bench_returned [pairs] [cheques] [returned]

#include "BanksStore.h"
#include "BenchMeasure.h"
#include "ChequesStore.h"
#include "CountingWait.h"
#include "Database.h"
#include "ErrorBoundary.h"
#include "FirmsStore.h"
#include "FixedClock.h"
#include "GeneratedRegister.h"
#include "JulianDate.h"
#include "ReturnedRegister.h"
#include "ScriptedInteraction.h"
#include "Settings.h"
#include "SpecRegister.h"
#include "SpecsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace {

[[noreturn]] void die(const QString& what) {
    std::fprintf(stderr, "bench_returned: %s\n", qPrintable(what));
    std::exit(1);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

struct Series {
    std::vector<double> aWall, aCpu, bWall, bCpu, ratioWall, ratioCpu;
    void add(double aw, double ac, double bw, double bc) {
        aWall.push_back(aw);
        aCpu.push_back(ac);
        bWall.push_back(bw);
        bCpu.push_back(bc);
        ratioWall.push_back(bw / aw);
        ratioCpu.push_back(bc / ac);
    }
    void print(const char* a, const char* b, const char* target) const {
        std::printf("                                          wall         cpu\n");
        std::printf("  (a) %-32s %9.3f ms %9.3f ms\n", a, median(aWall), median(aCpu));
        std::printf("  (b) %-32s %9.3f ms %9.3f ms\n", b, median(bWall), median(bCpu));
        std::printf("  ratio b/a, median of the pairs:    %9.3f    %9.3f     (target <= %s)\n",
                    median(ratioWall), median(ratioCpu), target);
    }
};

bool makeRegister(const QString& path, int cheques, int returned) {
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral(MAKE_DB),
               {"--schema", QStringLiteral(TALIRO_SCHEMA), "--out", path, "--cheques",
                QString::number(cheques), "--firms", "20", "--banks", "30", "--today", "2025-03-15",
                "--specs", "--returned", QString::number(returned)});
    return make.waitForFinished(600000) && make.exitStatus() == QProcess::NormalExit &&
           make.exitCode() == 0;
}

// (1): a new cheque of an account that has returns still open, or of one
// that has none, in turn; its serial number is in no other cheque.
class Saves {
public:
    Saves(Database& db, const QStringList& accounts) : db_(db), cheques_(db), returned_(db) {
        accounts_ = accounts;
    }

    double save(bool both, double* cpu) {
        Cheque c;
        c.id_firme = 1 + serial_ % 20;
        c.id_radnje = -1;
        c.id_banke = 1;
        c.iznos = Money::fromPara(150000);
        c.d_prijema = QDate(2025, 3, 15);
        c.d_dospeca = QDate(2025, 4, 15);
        c.ser_br = QStringLiteral("ZR%1").arg(++serial_, 7, 10, QLatin1Char('0'));
        c.br_rn = accounts_[serial_ % accounts_.size()];
        Span t;
        t.start();
        if (!cheques_.findDuplicates(c.br_rn, {c.ser_br}, 0).empty())
            die("a new serial number was found in the register");
        if (both) {
            Span lookup;
            lookup.start();
            found_ += returned_.openReturnsOf(c.br_rn).count;
            lookupMs.push_back(lookup.wallMs());
        }
        cheques_.insert(c);
        db_.releaseIdle();
        *cpu = t.cpuMs();
        return t.wallMs();
    }
    int found() const { return found_; }
    std::vector<double> lookupMs; // the returns' lookup alone

private:
    Database& db_;
    ChequesStore cheques_;
    ReturnedChequesStore returned_;
    QStringList accounts_;
    int serial_ = 0;
    int found_ = 0;
};

class NoForms : public ReturnForms {
public:
    bool askReturn(const ReturnForm&, const std::function<void(const ReturnEntry&)>&) override {
        return false;
    }
    bool askFollowUp(const FollowUpForm&,
                     const std::function<void(const returns::FollowUpEntry&)>&) override {
        return false;
    }
    bool enterReplacement(const ReturnedCheque&, const std::function<bool(Cheque&)>&) override {
        return false;
    }
};

struct NoPrompt : SpecRegister::CreationPrompt {
    bool choose(const Offer&, const LeftOutCount&, const Run&) override { return false; }
};
struct NoOutput : SpecRegister::Output {
    void print(SpecRegister::Document, const SpecSelection&) override {}
    void copyToClipboard(const QByteArray&) override {}
};

// (2a): the list's statement, every column of every row read once.
double bareList(Database& db, const QString& text, const ReturnFilter& f, long* rows, double* cpu) {
    Span t;
    t.start();
    sqlite3* h = db.handle();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = text.toUtf8();
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        die(QString::fromUtf8(sqlite3_errmsg(h)));
    sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":dod"),
                        julian::fromDate(f.returnedFrom));
    sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":ddo"),
                        julian::fromDate(f.returnedTo));
    long n = 0;
    double sink = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sink += double(sqlite3_column_int(st, c));
                break;
            case SQLITE_FLOAT:
                sink += sqlite3_column_double(st, c);
                break;
            case SQLITE_TEXT:
                sink += double(sqlite3_column_bytes(st, c));
                sqlite3_column_text(st, c);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    db.releaseIdle();
    *rows = n;
    *cpu = t.cpuMs();
    if (sink < 0)
        std::printf("%f", sink);
    return t.wallMs();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(5, atoi(argv[1])) : 101;
    const int count = argc > 2 ? atoi(argv[2]) : 200000;
    const int returnedCount = argc > 3 ? atoi(argv[3]) : 2000;

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/taliro-bench-XXXXXX"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("baza.db"));
    if (!makeRegister(path, count, returnedCount))
        die("make_db failed");

    try {
        Database db(path);
        std::printf("%d cheques, %d of them returned\n", count, returnedCount);

        // (1) Half the saves are of accounts with returns still open.
        QStringList accounts;
        {
            Query q(db);
            q.add("select C.br_rn from cekovi_vraceni V join cekovi C on C.id=V.id_ceka "
                  "where V.stanje in ('otvoren','utužen') limit 200");
            q.open();
            for (; !q.eof(); q.next())
                accounts << q.asText(0) << QStringLiteral("160-0000000123456-54");
            q.close();
            db.releaseIdle();
        }
        if (accounts.isEmpty())
            die("no open returns in the register");
        Saves saves(db, accounts);
        double cpu = 0;
        for (int i = 0; i < 5; ++i) { // the file's pages into the cache
            saves.save(false, &cpu);
            saves.save(true, &cpu);
        }
        Series s1;
        for (int i = 0; i < pairs; ++i) {
            double ac = 0, bc = 0;
            const double aw = saves.save(false, &ac);
            const double bw = saves.save(true, &bc);
            s1.add(aw, ac, bw, bc);
        }
        std::printf("(1) saving a cheque, %d pairs (medians); open returns found: %d\n", pairs,
                    saves.found());
        s1.print("duplicate warning's lookup:", "and the returns' lookup:", "1.05");
        std::printf("      of it the returns' lookup:     %9.3f ms\n", median(saves.lookupMs));

        // (2) The follow-up register's load.
        ScriptedInteraction ui;
        CountingWait wait;
        FixedClock clock(QDate(2025, 3, 15));
        NoForms forms;
        ReturnedChequesStore store(db);
        ChequesStore cheques(db);
        ReturnedRegister reg({ui, wait, store, cheques, clock, forms});
        reg.load();
        db.releaseIdle();
        const QString text = store.listStatement();
        Series s2;
        long rows = 0;
        for (int i = 0; i < 3; ++i)
            bareList(db, text, reg.filter(), &rows, &cpu);
        for (int i = 0; i < pairs; ++i) {
            double ac = 0, bc = 0;
            const double aw = bareList(db, text, reg.filter(), &rows, &ac);
            Span t;
            t.start();
            reg.load();
            db.releaseIdle();
            bc = t.cpuMs();
            s2.add(aw, ac, t.wallMs(), bc);
        }
        std::printf("(2) the follow-up register's load, %ld rows (list: %d), %d pairs\n", rows,
                    reg.model().rowCount(), pairs);
        s2.print("bare statement:", "ReturnedRegister::load:", "1.3");

        // (3) The specification register's load (its rows, one model
        // reset, the first row's cheques) with the returned cheques' sums on
        // its rows, against the same register without them.
        ErrorBoundary boundary(db, ui);
        NoPrompt prompt;
        NoOutput output;
        SettingsValues settings;
        SpecsStore specs(db);
        FirmsStore firms(db);
        BanksStore banks(db);
        ReturnActions actions({ui, store, cheques, clock, forms});
        SpecRegister plainReg({specs, firms, banks, clock, settings}, {ui, boundary, wait}, prompt,
                              output);
        SpecRegister withReg({specs, firms, banks, clock, settings, nullptr, &store, &actions},
                             {ui, boundary, wait}, prompt, output);
        for (SpecRegister* r : {&plainReg, &withReg}) {
            r->setInitialDates(QDate(2025, 3, 15));
            r->fillFilters();
            r->setDates(QDate(1900, 1, 1), QDate(2100, 12, 31));
            db.releaseIdle();
        }
        const auto timed = [&db](SpecRegister& r) {
            Span t;
            t.start();
            r.load();
            db.releaseIdle();
            return std::make_pair(t.wallMs(), t.cpuMs());
        };
        Series s3;
        for (int i = 0; i < 3; ++i) {
            timed(plainReg);
            timed(withReg);
        }
        for (int i = 0; i < pairs; ++i) {
            const auto a = timed(plainReg);
            const auto b = timed(withReg);
            s3.add(a.first, a.second, b.first, b.second);
        }
        int withReturns = 0;
        for (const SpecRow& r : withReg.specModel().rows())
            withReturns += r.returnedCount > 0;
        std::printf("(3) the specification register's load, %d specifications, %d with "
                    "returns, %d pairs\n",
                    withReg.specModel().rowCount(), withReturns, pairs);
        s3.print("SpecRegister::load:", "with the returned sums:", "1.1");
        db.disconnect();
    } catch (const std::exception& e) {
        die(QString::fromUtf8(e.what()));
    }
    return 0;
}
