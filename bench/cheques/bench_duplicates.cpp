// Saving a cheque with and without the check for a cheque already in the
// register, on a generated baza.db of 200,000 cheques:
//
//   (a) the save alone: ChequesStore::insert (insert, commit, read back);
//   (b) the save with the check before it: ChequesStore::findDuplicates of
//       the cheque's account and serial number (finding none, as for nearly
//       every cheque), then the same insert.
//
// Saves of both kinds alternate, so slow spells of the shared machine hit
// both alike; the ratio is the median of each (b) against the (a) just
// before it (target <= 1.05), in wall time (what the user waits for: the
// commit's writes to the disk included) and in CPU time. The same is done
// twice: on a file made from resources/schema.sql, which has the index
// cekovi_ser_br, and on the same file without it, as a firm's older
// baza.db is.
//
//   bench_duplicates [pairs] [cheques]

#include "BenchMeasure.h"
#include "ChequesStore.h"
#include "Database.h"
#include "GeneratedRegister.h"
#include "Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "bench_duplicates: %s\n", what);
    std::exit(1);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

// What one (a) and one (b) save took.
struct Pair {
    Timing save, checked;
};

struct Figures {
    std::vector<double> saveWall, saveCpu, checkedWall, checkedCpu, ratioWall, ratioCpu, lookupWall,
        lookupCpu;
};

class Bench {
public:
    // `prefix` starts the serial numbers of the cheques this run saves.
    Bench(const QString& path, const QString& prefix)
        : db_(path), store_(db_), prefix_(prefix) {}

    // A new cheque of the kind the office enters; its serial number is in
    // no other cheque.
    Cheque nextCheque() {
        Cheque c;
        c.id_firme = 1 + serial_ % 20;
        c.id_radnje = -1;
        c.id_banke = 1;
        c.iznos = Money::fromDinars(1500);
        c.d_prijema = QDate(2025, 3, 15);
        c.d_dospeca = QDate(2025, 4, 15);
        c.ser_br = prefix_ + QStringLiteral("%1").arg(++serial_, 7, 10, QLatin1Char('0'));
        c.br_rn = QStringLiteral("160-0000000123456-54");
        return c;
    }

    Timing save(bool check, Figures* lookup = nullptr) {
        Cheque c = nextCheque();
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = bench::threadCpuMs();
        if (check) {
            const auto found = store_.findDuplicates(c.br_rn, {c.ser_br}, 0);
            if (!found.empty())
                die("a new serial number was found in the register");
            if (lookup) {
                lookup->lookupWall.push_back(double(wall.nsecsElapsed()) / 1e6);
                lookup->lookupCpu.push_back(bench::threadCpuMs() - cpu0);
            }
        }
        store_.insert(c);
        // The end of the operation, as the error boundary ends every handler.
        db_.releaseIdle();
        return {double(wall.nsecsElapsed()) / 1e6, bench::threadCpuMs() - cpu0};
    }

    Figures run(int pairs) {
        for (int i = 0; i < 5; ++i) { // the file's pages into the cache
            save(false);
            save(true);
        }
        Figures f;
        for (int i = 0; i < pairs; ++i) {
            const Timing a = save(false);
            const Timing b = save(true, &f);
            f.saveWall.push_back(a.wallMs);
            f.saveCpu.push_back(a.cpuMs);
            f.checkedWall.push_back(b.wallMs);
            f.checkedCpu.push_back(b.cpuMs);
            f.ratioWall.push_back(b.wallMs / a.wallMs);
            f.ratioCpu.push_back(b.cpuMs / a.cpuMs);
        }
        return f;
    }

    Database& db() { return db_; }

private:
    Database db_;
    ChequesStore store_;
    QString prefix_;
    int serial_ = 0;
};

void print(const char* title, const Figures& f) {
    std::printf("%s\n", title);
    std::printf("                                          wall         cpu\n");
    std::printf("  (a) save:                          %9.3f ms %9.3f ms\n", median(f.saveWall),
                median(f.saveCpu));
    std::printf("  (b) check and save:                %9.3f ms %9.3f ms\n", median(f.checkedWall),
                median(f.checkedCpu));
    std::printf("      of it the check:               %9.3f ms %9.3f ms\n", median(f.lookupWall),
                median(f.lookupCpu));
    std::printf("  ratio b/a, median of the pairs:    %9.3f    %9.3f     (target <= 1.05)\n",
                median(f.ratioWall), median(f.ratioCpu));
    std::printf("  ratio b/a, of the medians:         %9.3f    %9.3f\n",
                median(f.checkedWall) / median(f.saveWall),
                median(f.checkedCpu) / median(f.saveCpu));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(5, atoi(argv[1])) : 41;
    const int count = argc > 2 ? atoi(argv[2]) : 200000;

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/taliro-bench-XXXXXX"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("baza.db"));
    if (!makeGeneratedRegister(path, count))
        die("make_db failed");

    Figures indexed, scanned;
    try {
        {
            Bench b(path, QStringLiteral("ZI"));
            indexed = b.run(pairs);
        }
        {
            // A firm's older file: the same tables without the new index.
            sqlite3* own = nullptr;
            if (sqlite3_open_v2(path.toUtf8().constData(), &own, SQLITE_OPEN_READWRITE, nullptr) !=
                    SQLITE_OK ||
                sqlite3_exec(own, "DROP INDEX cekovi_ser_br", nullptr, nullptr, nullptr) !=
                    SQLITE_OK)
                die("cannot drop the index");
            sqlite3_close(own);
            Bench b(path, QStringLiteral("ZS"));
            scanned = b.run(pairs);
        }
    } catch (const std::exception& e) {
        die(e.what());
    }

    std::printf("saving a cheque, %d cheques in the register, %d pairs (medians)\n", count, pairs);
    print("file made from schema.sql (index cekovi_ser_br):", indexed);
    print("older file without the index (the check reads the whole table):", scanned);
    std::printf("the index's own cost on a save (a with it / a without it, separate runs): "
                "%.3f wall, %.3f cpu\n",
                median(indexed.saveWall) / median(scanned.saveWall),
                median(indexed.saveCpu) / median(scanned.saveCpu));
    return 0;
}
