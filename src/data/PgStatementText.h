#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A statement as the stores write it (named parameters ":name", the engine
// of baza.db's dialect) in the form a PostgreSQL server takes:
// - each ":name" becomes "$n", numbered in the order the names first occur;
//   a name used twice (without regard to case) gets the same number;
// - "in ()" of an empty id list becomes "= any('{}')" (matches nothing) and
//   "not in ()" becomes "<> all('{}')" (matches everything), as SQLite reads
//   them; PostgreSQL refuses an empty list;
// - "like" with a pattern that is one parameter or one quoted text gets
//   "escape ''" unless it has an ESCAPE clause: the server's LIKE takes a
//   backslash as its escape character, the file's as a backslash.
// Text in quotes ('...', "...", E'...', $tag$...$tag$), comments and casts
// ("::") are left as they are.
struct PgStatementText {
    QByteArray text;
    QStringList parameters; // without the colon, in the order of their numbers

    static PgStatementText from(const QString& sql);
};
