// Runs the automatic creation of specifications on a database and kills
// itself in the middle of the run, as a power cut or a killed process would
// end it: after the given number of groups, while the next specification is
// being inserted.
//
//   spec_run_helper <baza.db> <firm id> <groups before the kill>

#include "Database.h"
#include "Query.h"
#include "SpecCreation.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

namespace {
int groupsLeft = 0;

void onChange(void*, int op, const char*, const char* table, sqlite3_int64) {
    if (op == SQLITE_INSERT && std::strcmp(table, "specifikacije") == 0 && groupsLeft-- == 0) {
        std::fflush(stdout);
#ifdef SIGKILL
        std::raise(SIGKILL);
#else
        std::_Exit(137); // no clean-up either
#endif
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: spec_run_helper <baza.db> <firm> <groups>\n");
        return 2;
    }
    groupsLeft = std::atoi(argv[3]);
    Database db(QString::fromLocal8Bit(argv[1]));
    sqlite3* h = db.handle();
    // A tiny page cache makes the engine write changed pages into the file
    // long before the commit, so the kill leaves a file that only the
    // journal can bring back.
    sqlite3_exec(h, "PRAGMA cache_size=4", nullptr, nullptr, nullptr);
    sqlite3_update_hook(h, onChange, nullptr);

    specs::CreationInput in;
    in.firm = std::atoi(argv[2]);
    in.receivingBank = 1;
    in.dueFrom = QDate(2000, 1, 1);
    in.dueTo = QDate(2100, 1, 1);
    in.created = QDate(2025, 3, 15);
    in.orderDue = QDate(2025, 3, 16);
    std::printf("started\n");
    std::fflush(stdout);
    const auto made = specs::createSpecifications(db, in);
    std::printf("finished %zu\n", made.size());
    return 0;
}
