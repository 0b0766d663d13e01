#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// Daily copies of baza.db in a folder of their own, made through SQLite's
// online backup on a second connection that only reads: a copy holds what
// was committed, never the running operation's uncommitted writes, and
// another program may go on using the file meanwhile.
//
// The copy of a day is baza-YYYY-MM-DD.db; a later copy of the same day
// replaces it. It is first written under a temporary name and then renamed,
// so a copy cut short never carries a day's name. After each copy only the
// newest `keep` day files stay.
class DatabaseBackup {
public:
    DatabaseBackup(const Database& db, const QString& folder) : db_(db), folder_(folder) {}

    struct Result {
        QString file;           // the copy made; empty when none was made
        QString error;          // why no copy was made; empty when one was (or none was due)
        QStringList notRemoved; // old copies that could not be removed, with the reason
        bool ok() const { return error.isEmpty(); }
        // What the user is told (Serbian); empty when all went well.
        QString message() const;
    };

    // Copies the database as it was last committed, for the given day, and
    // removes the oldest copies beyond `keep`. With `keep` below 1 nothing is
    // copied (the user turned the backups off). Never throws.
    Result make(const QDate& day, int keep) const;

    const QString& folder() const { return folder_; }
    static QString fileName(const QDate& day);
    // The day copies in the folder, oldest first (other files are left alone).
    QStringList dayFiles() const;

private:
    QString copy(const QString& target) const; // the error, or empty
    QString rotate(int keep) const;

    const Database& db_;
    QString folder_;
};
