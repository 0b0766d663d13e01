#pragma once

#include "Money.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <variant>
#include <vector>

class Database;
namespace engine {
class Statement;
}

// A statement object, owned by the store or operation that runs it: the text
// is built line by line, parameters are bound by name with a type, open()
// runs a statement that returns rows and stands on the first one, exec() runs
// one that returns none. Columns are found by name without regard to case;
// an empty (NULL) value reads as 0, false, an empty text or the zero day.
//
// On the file, rows are stepped from the engine one at a time, so a long
// list costs no second copy of the result; a server sends the whole result
// at once.
//
// The same text runs on both engines: on a server the named parameters
// become $1..$n and an empty "in ()" list is written as the server takes it
// (PgStatementText). Column names come back as the server folds them (lower
// case, unless quoted in the text). An order both engines must give is
// written once, in the text of both, where the file gives it anyway at no
// cost; where asking would cost the file (a sort it does not do now), the
// server's text alone asks for it (addOnServer()).
class Query {
public:
    explicit Query(Database& db);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void close();
    void clear();
    void add(const QString& line);
    // A line of the server's text alone, for what the file does unasked and
    // must not pay for: SQLite reads the rows of a statement without ORDER
    // BY in the order of its rowid or of the index it searches, a server in
    // no fixed order (a changed row comes last), so "order by" with the
    // file's order goes here when writing it for the file too would change
    // the file's plan (a register without the index would have to sort).
    void addOnServer(const QString& line);
    // A line written one way for the file and another for a server.
    void add(const QString& line, const QString& serverLine);
    // The text as the file runs it ...
    QString text() const { return lines_.join(QLatin1Char('\n')); }
    // ... and as a server does.
    QString serverText() const { return serverLines_.join(QLatin1Char('\n')); }

    void bindInt(const QString& name, qint32 value);
    void bindDouble(const QString& name, double value);
    // An amount, bound as the columns store it (Money::stored()).
    void bindMoney(const QString& name, Money value);
    void bindDate(const QString& name, const QDate& value);
    // A date-time bound; the pickers give whole days, so it is stored alike.
    void bindDateTime(const QString& name, const QDate& value);
    void bindText(const QString& name, const QString& value);
    // Whether the parameter has a value (binding a name again replaces its
    // value; clear() removes them all).
    bool isBound(const QString& name) const;

    // What the engine reads in the statement text, without running it and
    // without values for its parameters: the result's column names and the
    // named parameters (without their colon). Throws DbError when the engine
    // refuses the text.
    struct Shape {
        QStringList columns;
        QStringList parameters;
    };
    Shape shape();

    void open();
    void exec();

    // With `keep` on, the engine's compiled statement outlives close() and
    // is used again when the next open() or exec() runs the same text, so a
    // statement run at every keystroke or save is compiled once. Off (the
    // default), close() lets it go.
    void setKeepPrepared(bool keep);
    bool isOpen() const { return stmt_ != nullptr; }
    bool eof() const { return eof_; }
    void next();

    // Index of a column of the open result; throws DbError when it is absent.
    int column(const QString& name) const;

    qint32 asInt(int col) const;
    double asDouble(int col) const;
    // An amount column (or a sum of one) as whole para (Money::fromStored()).
    Money asMoney(int col) const;
    QDate asDate(int col) const;
    bool asBool(int col) const;
    QString asText(int col) const;
    bool isNull(int col) const;

    // The open result's columns, by position.
    int columnCount() const;
    QString columnName(int col) const;
    // A column's value in the type it is read as: a column declared as a date
    // gives a QDate (read as asDate() does), one declared boolean a bool;
    // any other by what is stored: an int (a qlonglong beyond 32 bits), a
    // double or a QString. NULL gives a null QVariant.
    QVariant value(int col) const;

    qint32 asInt(const QString& name) const { return asInt(column(name)); }
    double asDouble(const QString& name) const { return asDouble(column(name)); }
    Money asMoney(const QString& name) const { return asMoney(column(name)); }
    QDate asDate(const QString& name) const { return asDate(column(name)); }
    bool asBool(const QString& name) const { return asBool(column(name)); }
    QString asText(const QString& name) const { return asText(column(name)); }
    bool isNull(const QString& name) const { return isNull(column(name)); }

private:
    friend class Database;
    void prepare();
    void step();
    // Lets the kept statement go (the connection closes, or keeping ends).
    void dropKept();

    using Value = std::variant<qint32, double, QString>;
    void setParameter(const QString& name, const Value& value);
    // The text the open register's engine runs.
    QByteArray engineText() const;
    Database& db_;
    QStringList lines_;
    QStringList serverLines_;
    std::vector<std::pair<QString, Value>> params_;
    std::unique_ptr<engine::Statement> stmt_;
    bool keepPrepared_ = false;
    std::unique_ptr<engine::Statement> kept_; // reset, holding no lock
    QByteArray keptSql_;
    bool eof_ = true;
    QHash<QString, int> columns_;
};
