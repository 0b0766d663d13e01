#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class Database;

// Moving a whole register between baza.db and a PostgreSQL server (and the
// server's daily copy into a file).

// One table as the program reads it: what a copy must keep.
struct TableFingerprint {
    QString table;
    qint64 rows = 0;
    qint64 idSum = 0;
    double amountSum = 0;
    double dateSum = 0; // the Julian numbers of the days read
    qint64 realised = 0;
    QByteArray digest; // every value of every row, in the order of the ids
};
using RegisterFingerprint = std::vector<TableFingerprint>;

// Copies every table of `from` into `to` with its ids (a table added to the
// register later that `from` lacks arrives empty), in one transaction on
// `to`: creates the schema there (schema.sql or schema-pg.sql, built into the
// program), writes every row as the program reads it (a date as the Julian
// number of its day, whatever form it is stored in; an empty realizovano as
// false; other empty values stay empty), moves the id counters past the
// highest id the source has given, then reads the target back and commits
// only when it reads the same as the source. `from` is read in one
// consistent snapshot; it must have no uncommitted changes.
//
// Refuses a target file that exists and a server database that holds
// tables. A target file made here is removed again when the copy fails.
// `summary` gets the one-line Serbian account of what was copied. Throws
// DbError with a Serbian message; nothing is written then.
//
// A copy into a file is written under a temporary name beside it and takes
// the file's name only once it reads the same as the source: a copy stopped
// halfway (a full disk, an interrupted program) leaves nothing under that
// name.
struct CopyProgress {
    // The temporary file being written, when the copy starts writing it;
    // empty again once it has its name or is gone.
    std::function<void(const QString& path)> writingTo;
    // How many rows of a table are copied so far (now and then, and at the
    // table's end).
    std::function<void(const QString& table, qint64 rows)> rows;
};
void copyRegister(Database& from, Database& to, QString* summary = nullptr,
                  const CopyProgress& progress = {});

// Every table of the register as the program reads it. Throws DbError.
RegisterFingerprint readFingerprint(Database& db);

// Throws DbError naming the first table that reads differently.
void checkSameRegister(const RegisterFingerprint& source, const RegisterFingerprint& target);

// "Kopirano: 3 firme, 7 jedinica, 8 banaka, 412 čekova, 60 specifikacija.";
// a table added later is named only when it holds rows.
QString copySummary(const RegisterFingerprint& copied);
