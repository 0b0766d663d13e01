// Another program on the same database file, for tests of sharing it:
//   db_peer PATH [BUSY_TIMEOUT_MS]
// Reads one command per line from standard input and answers each with one
// line: "ok" or "error CODE MESSAGE". A command is an SQL text run as it is,
// "sleep MS", or "quit".
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: db_peer PATH [BUSY_TIMEOUT_MS]\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("error %d %s\n", sqlite3_errcode(db), sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_busy_timeout(db, argc > 2 ? std::atoi(argv[2]) : 500);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit")
            break;
        if (line.rfind("sleep ", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(line.c_str() + 6)));
            std::printf("ok\n");
        } else if (sqlite3_exec(db, line.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            std::printf("ok\n");
        } else {
            std::printf("error %d %s\n", sqlite3_errcode(db), sqlite3_errmsg(db));
        }
        std::fflush(stdout);
    }
    sqlite3_close(db);
    return 0;
}
