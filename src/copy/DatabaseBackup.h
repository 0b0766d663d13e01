#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class Database;

// Copies of baza.db in a folder of their own, made through SQLite's online
// backup on a second connection that only reads: a copy holds what was
// committed, never the running operation's uncommitted writes, and another
// program may go on using the file meanwhile.
//
// Two kinds of copies, each kept by a rotation of its own:
// - the day's copy baza-YYYY-MM-DD.db, made when the program ends; a later
//   copy of the same day replaces it;
// - the copy before a creation run, baza-YYYY-MM-DD-HHMMSS-pre-kreiranja.db,
//   which no later copy replaces (a second one in the same second is
//   ...-HHMMSS-2-pre-kreiranja.db): it is what undoes a wrong run.
// A register on a server has copies of its own, named after the server and
// the database (baza-<baza>@<server>_<port>-YYYY-MM-DD.db, made safe for a file
// name), so a PC that works on two registers never puts one's copy in the
// place of the other's; each register's copies are rotated apart.
// A copy is first written under a temporary name and then renamed, so a copy
// cut short never carries a copy's name. On Linux the folder (when made here)
// and every copy are readable by their owner alone: a copy holds the whole
// register, whatever the server would let another user see. After each copy only the newest
// `keep` copies of its kind stay, the one just made always among them.
class DatabaseBackup {
public:
    DatabaseBackup(const Database& db, const QString& folder) : db_(db), folder_(folder) {}

    struct Result {
        QString file;           // the copy made; empty when none was made
        QString error;          // why no copy was made; empty when one was (or none was due)
        QStringList notRemoved; // old copies that could not be removed, with the reason
        // The register's server could not be reached (or the connection was
        // lost): what the user is told of it. Nothing else can be done on
        // the register then either.
        QString serverDown;
        bool ok() const { return error.isEmpty(); }
        // What the user is told (Serbian); empty when all went well.
        QString message() const;
    };

    // Copies the database as it was last committed, as the copy of the
    // given day, and removes the oldest day copies beyond `keep`. With
    // `keep` below 1 nothing is copied (the user turned the backups off).
    // Never throws.
    Result make(const QDate& day, int keep) const;
    // The same, as the copy before a creation run started at `at`; the
    // copies before runs are counted apart from the day copies.
    Result makeBeforeCreation(const QDateTime& at, int keep) const;

    const QString& folder() const { return folder_; }
    // The names of this register's copies.
    QString fileName(const QDate& day) const;
    QString beforeCreationName(const QDateTime& at, int number = 1) const;
    // "baza-", or for a server's register "baza-<baza>@<server>_<port>-".
    QString prefix() const;
    // The copies of each kind in the folder, oldest first (other files are
    // left alone).
    QStringList dayFiles() const;
    QStringList beforeCreationFiles() const;

private:
    enum class Kind { Day, BeforeCreation };
    struct Copy {
        QString name;
        QString stamp;  // the date (and time) in the name, which sorts as it does
        int number = 1; // the second and later copy of the same second
    };
    std::vector<Copy> copies(Kind kind) const;
    Result makeAs(const QString& name, Kind kind, int keep) const;
    // The error, or empty; `serverDown` as in Result.
    QString copy(const QString& target, QString* serverDown) const;
    // The copy under its temporary name, from the file or from the server;
    // the error, or empty.
    QString copyFromFile(const QString& temp) const;
    QString copyFromServer(const QString& temp, QString* serverDown) const;
    QStringList rotate(Kind kind, const QString& made, int keep) const; // not removed

    const Database& db_;
    QString folder_;
};
