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
    if ((e.code() & 0xff) == SQLITE_READONLY)
        return QStringLiteral("baza je samo za čitanje; ") + detail;
    return detail;
}

} // namespace

const QStringList& added() {
    static const QStringList tables{QStringLiteral("cekovi_izvorno_dospece"),
                                    QStringLiteral("cekovi_vraceni")};
    return tables;
}

QStringList schemaStatements(bool server) {
    // Comments dropped, split at semicolons: the schemas hold no semicolon
    // inside a literal.
    const QString schema = QString::fromUtf8(server ? kRegisterSchemaServer : kRegisterSchemaFile);
    QStringList lines;
    for (const QString& line : schema.split(QLatin1Char('\n'))) {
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

bool hasIndex(Database& db, const QString& index) {
    Query q(db);
    if (db.isServer())
        q.add(QStringLiteral("select count(*) from pg_catalog.pg_indexes "
                             "where schemaname = current_schema() and indexname = :i"));
    else
        q.add(QStringLiteral("select count(*) from sqlite_master "
                             "where type = 'index' and name = :i"));
    q.bindText(QStringLiteral("i"), index);
    q.open();
    const bool found = !q.eof() && q.asInt(0) > 0;
    q.close();
    return found;
}

std::vector<SchemaIndex> schemaIndexes(bool server) {
    static const QRegularExpression index(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<SchemaIndex> out;
    for (const QString& s : schemaStatements(server)) {
        const QRegularExpressionMatch m = index.match(s);
        if (m.hasMatch())
            out.push_back({m.captured(2), m.captured(3), s});
    }
    return out;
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
    std::vector<SchemaIndex> indexes; // of tables the register has
    try {
        for (const QString& t : added())
            if (!hasTable(db, t))
                lacking << t;
        for (const SchemaIndex& i : schemaIndexes(db.isServer()))
            if (!lacking.contains(i.table) && hasTable(db, i.table) && !hasIndex(db, i.name))
                indexes.push_back(i);
    } catch (const DbError& e) {
        db.rollback();
        for (const QString& t : added())
            c.missing[t] = QStringLiteral("Registar ne može da se pročita, pa tabela %1 nije "
                                          "proverena (%2).")
                               .arg(t, refusal(e));
        return c;
    }
    db.releaseIdle();
    if (lacking.isEmpty() && indexes.empty())
        return c;

    // A copy before a table is added; an index changes no row, and needs none.
    if (copyFirst && !lacking.isEmpty()) {
        const QString error = copyFirst();
        if (!error.isEmpty()) {
            for (const QString& t : lacking)
                c.missing[t] = QStringLiteral("Tabela %1 nije dodata u registar, jer pre toga "
                                              "nije napravljena rezervna kopija baze (%2).")
                                   .arg(t, error);
            lacking.clear();
        }
    }
    if (!lacking.isEmpty()) {
        try {
            db.beginWrite();
            for (const QString& t : lacking) {
                for (const QString& statement : statementsOf(t, db.isServer())) {
                    Query q(db);
                    q.add(statement);
                    q.exec();
                }
            }
            db.commitRetain();
            c.created = lacking;
        } catch (const DbError& e) {
            db.rollback();
            for (const QString& t : lacking)
                c.missing[t] = QStringLiteral("Tabela %1 ne može da se doda u registar (%2).")
                                   .arg(t, refusal(e));
        }
        db.releaseIdle();
    }
    // Apart from the tables: a user who may create tables need not own the
    // tables the indexes are on, and the register works without them.
    if (!indexes.empty()) {
        try {
            db.beginWrite();
            for (const SchemaIndex& i : indexes) {
                Query q(db);
                q.add(i.statement);
                q.exec();
            }
            db.commitRetain();
            for (const SchemaIndex& i : indexes)
                c.indexesCreated << i.name;
        } catch (const DbError& e) {
            db.rollback();
            for (const SchemaIndex& i : indexes)
                c.indexesMissing[i.name] =
                    QStringLiteral("Indeks %1 ne može da se doda u registar (%2).")
                        .arg(i.name, refusal(e));
        }
        db.releaseIdle();
    }
    return c;
}

} // namespace registertables
