/*
 * Cuts the built-in schema into single statements, picks those that make a given table, and runs
 * them for the tables the open register lacks. addMissingTables() looks first, then asks for the
 * copy, and creates everything in one write transaction. There a DbError becomes a Serbian
 * sentence in the Completion, while hasTable() and checkReadable() let it through.
 */
#include "RegisterTables.h"

#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "RegisterSchema.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace registertables {

namespace {

// Why the engine refused, in a few words of our own where it is one of the
// refusals expected here, with the engine's first line as the detail (a
// server adds lines that point into the statement).
QString refusal(const DbError& e) {
    const QString detail = e.message().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (e.sqlState() == QLatin1String("42501"))
        return QStringLiteral("korisnik baze nema pravo da pravi tabele; ") + detail;
    // The low byte is the primary code, with detail in the bits above it: 1032 & 0xff is 8,
    // SQLITE_READONLY.
    if ((e.code() & 0xff) == SQLITE_READONLY)
        return QStringLiteral("baza je samo za čitanje; ") + detail;
    return detail;
}

} // namespace

const QStringList& added() {
    // Each name must stand in both schemas in the form statementsOf() matches, since the table is
    // created from there.
    static const QStringList tables{QStringLiteral("cekovi_izvorno_dospece")};
    return tables;
}

QStringList schemaStatements(bool server) {
    // Comments dropped, split at semicolons: the schemas hold no semicolon
    // inside a literal.
    const QString schema = QString::fromUtf8(server ? kRegisterSchemaServer : kRegisterSchemaFile);
    QStringList lines;
    for (const QString& line : schema.split(QLatin1Char('\n'))) {
        // Comments go before the split, because a semicolon in one would cut a statement in two.
        // The cut is at the first -- of a line, so the schemas must not hold one inside a literal.
        const qsizetype comment = line.indexOf(QLatin1String("--"));
        lines << (comment < 0 ? line : line.left(comment));
    }
    QStringList statements;
    for (const QString& s : lines.join(QLatin1Char('\n')).split(QLatin1Char(';')))
        if (!s.trimmed().isEmpty())
            statements << s.trimmed();
    return statements;
}

QStringList statementsOf(const QString& table, bool server) {
    const QString name = QRegularExpression::escape(table);
    // The bracket after the name keeps longer names out: firme matches CREATE TABLE firme ( but
    // not CREATE TABLE firme_x (. A form such as IF NOT EXISTS does not match.
    const QRegularExpression makes(
        QStringLiteral("^CREATE\\s+(TABLE\\s+%1|(UNIQUE\\s+)?INDEX\\s+\\w+\\s+ON\\s+%1)\\s*\\(")
            .arg(name),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& s : schemaStatements(server))
        if (makes.match(s).hasMatch())
            out << s;
    return out;
}

bool hasTable(Database& db, const QString& table) {
    Query q(db);
    // PostgreSQL creates a table given without a schema in current_schema(), so one of the same
    // name elsewhere does not count.
    if (db.isServer())
        q.add(QStringLiteral("select count(*) from pg_catalog.pg_tables "
                             "where schemaname = current_schema() and tablename = :t"));
    else
        q.add(QStringLiteral("select count(*) from sqlite_master "
                             "where type = 'table' and name = :t"));
    q.bindText(QStringLiteral("t"), table);
    q.open();
    const bool found = !q.eof() && q.asInt(0) > 0;
    q.close();
    return found;
}

void checkReadable(Database& db) {
    Query q(db);
    q.add(QStringLiteral("select count(*) as n from firme"));
    q.open();
    q.close();
}

QString Completion::whyMissing(const QString& table) const {
    const auto it = missing.find(table);
    return it == missing.end() ? QString() : it->second;
}

Completion addMissingTables(Database& db, const std::function<QString()>& copyFirst) {
    Completion c;
    QStringList lacking;
    try {
        for (const QString& t : added())
            if (!hasTable(db, t))
                lacking << t;
    } catch (const DbError& e) {
        // The check broke off, so every added table is given as missing, even one already found.
        db.rollback();
        for (const QString& t : added())
            c.missing[t] = QStringLiteral("Registar ne može da se pročita, pa tabela %1 nije "
                                          "proverena (%2).")
                               .arg(t, refusal(e));
        return c;
    }
    db.releaseIdle();
    if (lacking.isEmpty())
        return c;

    if (copyFirst) {
        const QString error = copyFirst();
        if (!error.isEmpty()) {
            for (const QString& t : lacking)
                c.missing[t] = QStringLiteral("Tabela %1 nije dodata u registar, jer pre toga "
                                              "nije napravljena rezervna kopija baze (%2).")
                                   .arg(t, error);
            return c;
        }
    }
    try {
        // Both engines can roll back CREATE TABLE, so a failure at a later table or index also
        // takes back what was made before it.
        db.beginWrite();
        for (const QString& t : lacking) {
            for (const QString& statement : statementsOf(t, db.isServer())) {
                Query q(db);
                q.add(statement);
                q.exec();
            }
        }
        db.commitRetain();
        // Set only after the commit, so a failure leaves created empty.
        c.created = lacking;
    } catch (const DbError& e) {
        db.rollback();
        for (const QString& t : lacking)
            c.missing[t] =
                QStringLiteral("Tabela %1 ne može da se doda u registar (%2).").arg(t, refusal(e));
    }
    db.releaseIdle();
    return c;
}

} // namespace registertables
