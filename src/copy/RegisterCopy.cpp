/*
 * Copies a whole register, in a file or on a server, into an empty one and checks the copy before
 * it is committed. copyRegister drives it: it tests both ends, takes one snapshot of the source,
 * makes the schema in the target, then hands each row from readRows to a TableWriter and a
 * FingerprintBuilder. The target is then read back by readFingerprint and compared by
 * checkSameRegister. These steps share the list in registerTables, and a table's position there
 * ties fingerprints and nouns together. A file target is built under a temporary name and renamed
 * last.
 */
#include "RegisterCopy.h"

#include "Database.h"
#include "DbError.h"
#include "JulianDate.h"
#include "Query.h"
#include "RegisterTables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <variant>

namespace {

// How the program reads a column, and so how a copy writes it.
enum class Kind { Id, Int, Amount, Date, Bool, Text };

struct Column {
    const char* name;
    Kind kind;
};

struct Table {
    const char* name;
    // The id must come first: readRows pages by cell 0 and copyRegister takes the highest id from
    // it. The order must match the schema's, or checkColumns throws, and TableWriter's 32-bit mask
    // has room for 32 columns at most.
    std::vector<Column> columns;
    // The noun of the summary: one, two to four, five and more.
    const char* noun[3];
};

// A table added after the first five: a register made before may lack it,
// and is copied all the same (the copy has it, empty).
bool isAdded(const Table& t) {
    return registertables::added().contains(QLatin1String(t.name));
}

// The register's tables in the order they are copied (the schema's order).
const std::vector<Table>& registerTables() {
    static const std::vector<Table> tables{
        {"firme",
         {{"id", Kind::Id},
          {"naziv", Kind::Text},
          {"adresa", Kind::Text},
          {"mesto", Kind::Text},
          {"br_rn", Kind::Text},
          {"lista_rn", Kind::Text},
          {"id_rn", Kind::Int}},
         {"firma", "firme", "firmi"}},
        {"radnje",
         {{"id", Kind::Id},
          {"naziv", Kind::Text},
          {"adresa", Kind::Text},
          {"mesto", Kind::Text},
          {"oznaka", Kind::Text},
          {"id_firme", Kind::Int},
          {"ozn_wings", Kind::Text}},
         {"jedinica", "jedinice", "jedinica"}},
        {"banke",
         {{"id", Kind::Id}, {"naziv", Kind::Text}, {"mesto", Kind::Text}, {"br_rn", Kind::Text}},
         {"banka", "banke", "banaka"}},
        {"cekovi",
         {{"id", Kind::Id},
          {"id_firme", Kind::Int},
          {"id_radnje", Kind::Int},
          {"id_banke", Kind::Int},
          {"iznos", Kind::Amount},
          {"d_prijema", Kind::Date},
          {"d_dospeca", Kind::Date},
          {"ser_br", Kind::Text},
          {"br_rn", Kind::Text},
          {"realizovano", Kind::Bool},
          {"d_realizacije", Kind::Date},
          {"id_spec", Kind::Int}},
         {"ček", "čeka", "čekova"}},
        {"specifikacije",
         {{"id", Kind::Id},
          {"br", Kind::Int},
          {"id_trasata", Kind::Int},
          {"id_firme", Kind::Int},
          {"id_prijemno", Kind::Int},
          {"datum", Kind::Date},
          {"vrednost", Kind::Amount},
          {"dospece", Kind::Date}},
         {"specifikacija", "specifikacije", "specifikacija"}},
        {"cekovi_izvorno_dospece",
         {{"id", Kind::Id}, {"id_ceka", Kind::Int}, {"d_dospeca", Kind::Date}},
         {"zapamćen datum dospeća", "zapamćena datuma dospeća", "zapamćenih datuma dospeća"}},
    };
    return tables;
}

// Rows are read a page at a time, so a server's register of hundreds of
// thousands of cheques never lies in memory whole.
constexpr int kPage = 5000;

using Value = std::variant<qint32, double, QString>;
using Cell = std::optional<Value>; // empty: NULL
using Row = std::vector<Cell>;

QString describe(const Database& db) {
    if (!db.isServer())
        return db.path();
    const ConnectionSettings& s = *db.server();
    return QStringLiteral("%1:%2/%3").arg(s.host).arg(s.port).arg(s.database);
}

// A cell as the program reads it. `col` < 0: the source has no such column.
Cell readCell(const Query& q, int col, Kind kind) {
    // Handled before the NULL test below, so a flag is 0 or 1 and never an empty cell. A source
    // with NULL here then has the same fingerprint as its copy, where 0 was written.
    if (kind == Kind::Bool) // empty or missing: not realised, the column's default
        return Value(qint32(col >= 0 && q.asBool(col) ? 1 : 0));
    if (col < 0 || q.isNull(col))
        return std::nullopt;
    switch (kind) {
    case Kind::Id:
    case Kind::Int:
    case Kind::Bool:
        return Value(q.asInt(col));
    case Kind::Amount:
        return Value(q.asDouble(col));
    case Kind::Date:
        return Value(julian::fromDate(q.asDate(col)));
    case Kind::Text:
        break;
    }
    return Value(q.asText(col));
}

// Calls `row` for every row of `table` in the order of the ids.
void readRows(Database& db, const Table& table, const std::function<void(const Row&)>& row) {
    Query q(db);
    q.setKeepPrepared(true);
    // Pages by id and not by offset: each page starts after the last id seen, so no page repeats a
    // row, and the rows come in a fixed order, which the digest depends on.
    q.add(QStringLiteral("select * from %1 where id > :last order by id limit %2")
              .arg(QLatin1String(table.name))
              .arg(kPage));
    qint32 last = std::numeric_limits<qint32>::min();
    std::vector<int> index;
    Row cells(table.columns.size());
    for (;;) {
        q.bindInt(QStringLiteral("last"), last);
        q.open();
        // Worked out once, from the first page: where each column the program knows stands in the
        // result. Order and letter case in the source are free; a column it lacks gets -1, which
        // readCell turns into NULL, or into 0 for a flag.
        if (index.empty()) {
            for (const Column& c : table.columns) {
                int found = -1;
                for (int i = 0; i < q.columnCount() && found < 0; ++i)
                    if (q.columnName(i).compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                        found = i;
                index.push_back(found);
            }
            for (int i = 0; i < q.columnCount(); ++i)
                if (std::find(index.begin(), index.end(), i) == index.end())
                    throw DbError(
                        QStringLiteral("Tabela %1 u %2 ima kolonu %3, koju registar "
                                       "programa nema; kopija bi je izgubila.")
                            .arg(QLatin1String(table.name), describe(db), q.columnName(i)));
        }
        int n = 0;
        for (; !q.eof(); q.next(), ++n) {
            for (size_t i = 0; i < cells.size(); ++i)
                cells[i] = readCell(q, index[i], table.columns[i].kind);
            last = std::get<qint32>(*cells[0]);
            row(cells);
        }
        q.close();
        // A short page is the last one. 12000 rows come as 5000, 5000 and 2000; with exactly 10000
        // a third, empty page ends the loop.
        if (n < kPage)
            return;
    }
}

// Sums up a table as it is read: the row count, a few plain sums for a readable message, and a
// SHA-256 digest over the cells. Rows must be added in the same order on both sides, because the
// digest and the rounding of the floating-point sums depend on it.
class FingerprintBuilder {
public:
    explicit FingerprintBuilder(const Table& table)
        : table_(table), hash_(QCryptographicHash::Sha256) {
        fp_.table = QLatin1String(table.name);
    }
    void add(const Row& row) {
        ++fp_.rows;
        for (size_t i = 0; i < row.size(); ++i) {
            // Each cell is fed with a tag for its type, so NULL (n), an empty text (t0:;) and the
            // number 0 (i0;) differ. The cells 7, NULL and "ab" give i7;nt2:ab; in all.
            const Cell& c = row[i];
            if (!c) {
                hash_.addData(QByteArrayView("n", 1));
                continue;
            }
            QByteArray bytes;
            if (const auto* n = std::get_if<qint32>(&*c)) {
                bytes = 'i' + QByteArray::number(*n);
                if (table_.columns[i].kind == Kind::Id)
                    fp_.idSum += *n;
                else if (table_.columns[i].kind == Kind::Bool)
                    fp_.realised += *n;
            } else if (const auto* d = std::get_if<double>(&*c)) {
                bytes = 'd' + QByteArray::number(*d, 'g', 17);
                if (table_.columns[i].kind == Kind::Amount)
                    fp_.amountSum += *d;
                else
                    fp_.dateSum += *d;
            } else {
                // The length before the text, in UTF-8 bytes, marks where it ends, so a semicolon
                // inside a text cannot be taken for the end of a cell.
                const QByteArray text = std::get<QString>(*c).toUtf8();
                bytes = 't' + QByteArray::number(text.size()) + ':' + text;
            }
            hash_.addData(bytes);
            hash_.addData(QByteArrayView(";", 1));
        }
    }
    TableFingerprint result() {
        fp_.digest = hash_.result();
        return fp_;
    }

private:
    const Table& table_;
    QCryptographicHash hash_;
    TableFingerprint fp_;
};

// The inserts of one table, one statement per pattern of empty values, each
// compiled once.
class TableWriter {
public:
    TableWriter(Database& db, const Table& table) : db_(db), table_(table) {}

    void write(const Row& row) {
        // Bit i is set when column i is NULL. Cheques that lack just d_realizacije and id_spec
        // (columns 10 and 11) give 1024 + 2048 = 3072 and share one prepared insert.
        quint32 empty = 0;
        for (size_t i = 0; i < row.size(); ++i)
            if (!row[i])
                empty |= 1u << i;
        std::unique_ptr<Query>& q = inserts_[empty];
        if (!q) {
            q = std::make_unique<Query>(db_);
            q->setKeepPrepared(true);
            QStringList names, values;
            for (size_t i = 0; i < row.size(); ++i) {
                const QString name = QLatin1String(table_.columns[i].name);
                names << name;
                if (!row[i])
                    values << QStringLiteral("NULL");
                else if (table_.columns[i].kind == Kind::Bool)
                    values << QStringLiteral("(:%1 <> 0)").arg(name); // boolean on a server
                else
                    values << QLatin1Char(':') + name;
            }
            q->add(QStringLiteral("insert into %1 (%2)")
                       .arg(QLatin1String(table_.name), names.join(QLatin1Char(','))));
            q->add(QStringLiteral("values (%1)").arg(values.join(QLatin1Char(','))));
        }
        for (size_t i = 0; i < row.size(); ++i) {
            if (!row[i])
                continue;
            const QString name = QLatin1String(table_.columns[i].name);
            if (const auto* n = std::get_if<qint32>(&*row[i]))
                q->bindInt(name, *n);
            else if (const auto* d = std::get_if<double>(&*row[i]))
                q->bindDouble(name, *d);
            else
                q->bindText(name, std::get<QString>(*row[i]));
        }
        q->exec();
    }

private:
    Database& db_;
    const Table& table_;
    std::map<quint32, std::unique_ptr<Query>> inserts_;
};

qint32 scalarInt(Database& db, const QString& sql, const QString& table = {}) {
    Query q(db);
    q.add(sql);
    if (!table.isNull())
        q.bindText(QStringLiteral("t"), table);
    q.open();
    return q.eof() ? 0 : q.asInt(0);
}

void exec(Database& db, const QString& sql) {
    Query q(db);
    q.add(sql);
    q.exec();
}

// The highest id the source has ever given in `table` (deleted rows
// included), so the copy never gives one of them again.
qint32 idCounter(Database& db, const QString& table) {
    if (db.isServer())
        return scalarInt(db,
                         QStringLiteral("select coalesce((select last_value from "
                                        "pg_catalog.pg_sequences where schemaname || '.' || "
                                        "sequencename = pg_get_serial_sequence(:t, 'id')), 0)"),
                         table);
    // SQLite makes sqlite_sequence with the first AUTOINCREMENT table, so a file may have none; 0
    // then leaves the highest copied id to decide.
    if (!registertables::hasTable(db, QStringLiteral("sqlite_sequence")))
        return 0;
    return scalarInt(db, QStringLiteral("select seq from sqlite_sequence where name = :t"), table);
}

void setIdCounter(Database& db, const QString& table, qint32 value) {
    Query q(db);
    if (db.isServer()) {
        // An empty table's next id is 1.
        q.add(QStringLiteral("select setval(pg_get_serial_sequence(:t, 'id'), :v, :given <> 0)"));
        q.bindText(QStringLiteral("t"), table);
        // The third argument of setval says whether the value counts as already given. A counter
        // of 57 makes the next id 58. A counter of 0 is sent as 1, not yet given, because a
        // sequence does not go below 1 by default.
        q.bindInt(QStringLiteral("v"), std::max(value, 1));
        q.bindInt(QStringLiteral("given"), value > 0 ? 1 : 0);
        q.open();
        return;
    }
    // sqlite_sequence has no unique key, so an insert alone could leave two rows for one table;
    // any old row goes first. With no row left, the first id given in an empty table is 1.
    q.add(QStringLiteral("delete from sqlite_sequence where name = :t"));
    q.bindText(QStringLiteral("t"), table);
    q.exec();
    if (value <= 0)
        return;
    q.clear();
    q.add(QStringLiteral("insert into sqlite_sequence (name, seq) values (:t, :v)"));
    q.bindText(QStringLiteral("t"), table);
    q.bindInt(QStringLiteral("v"), value);
    q.exec();
}

void createFile(const QString& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Read before the close, because the text belongs to the connection. SQLite gives a handle
    // even when opening fails, unless it has no memory for one, and that handle must be closed
    // too.
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Datoteka %1 ne može da se napravi (%2).").arg(path, message),
                      rc);
}

// SQLite's side files go with the database: a journal left behind could be applied to a later file
// of the same name. A file that is not there is no error.
void removeFile(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// The schema just made has the columns this copy writes, in its order.
void checkColumns(Database& db) {
    for (const Table& t : registerTables()) {
        Query q(db);
        q.add(QStringLiteral("select * from %1").arg(QLatin1String(t.name)));
        const QStringList columns = q.shape().columns;
        QStringList expected;
        for (const Column& c : t.columns)
            expected << QLatin1String(c.name);
        // Names and order must both agree, so a column added to the program's schema but not to
        // registerTables stops the copy here, before a row is written.
        if (columns.join(QLatin1Char(',')).toLower() != expected.join(QLatin1Char(',')))
            throw DbError(QStringLiteral("Šema registra u programu ne odgovara kopiji (tabela %1).")
                              .arg(QLatin1String(t.name)));
    }
}

QString counted(qint64 n, const char* const noun[3]) {
    // Serbian picks the noun by the last digits: 1, 21 and 101 take the first form, 2 to 4 and 22
    // to 24 the second, 5 and 20 the third. The teens are the exception: 11 to 14, and likewise
    // 112, take the third form, so the last two digits are looked at as well.
    const qint64 tens = n % 100, units = n % 10;
    const char* word = noun[2];
    if (units == 1 && tens != 11)
        word = noun[0];
    else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        word = noun[1];
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

QString sums(const TableFingerprint& fp) {
    return QStringLiteral("%1 redova, zbir id %2, zbir iznosa %3, zbir datuma %4, "
                          "realizovanih %5")
        .arg(fp.rows)
        .arg(fp.idSum)
        .arg(QString::number(fp.amountSum, 'f', 2), QString::number(fp.dateSum, 'f', 1))
        .arg(fp.realised);
}

} // namespace

RegisterFingerprint readFingerprint(Database& db) {
    // One entry for each table of registerTables, in its order, also for an added table the
    // database lacks: that one has 0 rows and the digest of no data, just as copyRegister records
    // it.
    RegisterFingerprint result;
    for (const Table& t : registerTables()) {
        FingerprintBuilder fp(t);
        // A register without an added table reads as one with it empty.
        if (!isAdded(t) || registertables::hasTable(db, QLatin1String(t.name)))
            readRows(db, t, [&fp](const Row& row) { fp.add(row); });
        result.push_back(fp.result());
    }
    return result;
}

void checkSameRegister(const RegisterFingerprint& source, const RegisterFingerprint& target) {
    for (size_t i = 0; i < source.size(); ++i) {
        const TableFingerprint& a = source[i];
        const TableFingerprint* b = i < target.size() ? &target[i] : nullptr;
        if (!b || b->table != a.table)
            throw DbError(QStringLiteral("Kopija nema tabelu %1.").arg(a.table));
        // Counts and sums come before the digest because they show in the message what differs.
        // The doubles are compared exactly: both sides add the same values in id order, so a true
        // copy gives the very same sum.
        if (a.rows != b->rows || a.idSum != b->idSum || a.amountSum != b->amountSum ||
            a.dateSum != b->dateSum || a.realised != b->realised)
            throw DbError(QStringLiteral("Kopija ne odgovara izvoru: tabela %1 u izvoru ima %2, "
                                         "a u kopiji %3.")
                              .arg(a.table, sums(a), sums(*b)));
        if (a.digest != b->digest)
            throw DbError(QStringLiteral("Kopija ne odgovara izvoru: redovi tabele %1 se "
                                         "razlikuju po sadržaju (%2).")
                              .arg(a.table, sums(a)));
    }
}

QString copySummary(const RegisterFingerprint& copied) {
    QStringList parts;
    // Added tables are named only when they hold rows, the others also at 0: "2 firme, 1 jedinica,
    // 0 banaka, 21 ček, 3 specifikacije".
    for (size_t i = 0; i < copied.size() && i < registerTables().size(); ++i)
        if (copied[i].rows > 0 || !isAdded(registerTables()[i]))
            parts << counted(copied[i].rows, registerTables()[i].noun);
    return QStringLiteral("Kopirano: %1.").arg(parts.join(QStringLiteral(", ")));
}

namespace {

// A free name beside `target` for the copy in the making.
QString temporaryBeside(const QString& target) {
    const QFileInfo info(target);
    for (;;) {
        // For baza.db this gives a name like .baza.db.kopiranje-00a1f3: 24 random bits as six hex
        // digits, drawn again while the name is taken. Staying in the target's folder keeps the
        // final rename on one volume.
        const QString name =
            QStringLiteral(".%1.kopiranje-%2")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
        const QString path = info.dir().filePath(name);
        if (!QFileInfo::exists(path))
            return path;
    }
}

// SQLite's words for a source file that is no register, in Serbian and
// naming the file; nothing when the fault is of another kind.
std::optional<QString> sourceFileFault(const QString& path, const DbError& e) {
    const QString detail = e.message();
    // The low byte is SQLite's primary code and the higher bits refine it: 267, an extended code
    // for corruption, gives 267 & 255 = 11.
    switch (e.code() & 0xff) {
    case 26: // SQLITE_NOTADB
        return QStringLiteral("Datoteka %1 nije baza podataka (%2).").arg(path, detail);
    case 11: // SQLITE_CORRUPT
        return QStringLiteral("Datoteka %1 je oštećena ili nepotpuna (%2).").arg(path, detail);
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("Datoteka %1 ne može da se otvori (%2).").arg(path, detail);
    default:
        return std::nullopt;
    }
}

} // namespace

void copyRegister(Database& from, Database& to, QString* summary, const CopyProgress& progress) {
    QString target; // the file the copy is for
    if (!to.isServer()) {
        target = to.path();
        if (target.isEmpty())
            throw DbError(QStringLiteral("Nije zadata datoteka u koju se kopira."));
        // DatabaseBackup::copy removes its .tmp file before it gets here, since a leftover would
        // be refused.
        if (QFileInfo::exists(target))
            throw DbError(QStringLiteral("Datoteka %1 već postoji; registar se kopira samo u "
                                         "novu datoteku.")
                              .arg(target));
    }
    if (!from.isServer()) {
        const QFileInfo source(from.path());
        if (!source.exists())
            throw DbError(QStringLiteral("Datoteka %1 ne postoji.").arg(from.path()));
        if (source.isDir())
            throw DbError(
                QStringLiteral("%1 je folder, a ne datoteka registra.").arg(from.path()));
    }
    // Ends a read transaction left from earlier work, so the snapshot below begins afresh. A
    // server needs this too: PostgreSQL lets the isolation level be set only before a
    // transaction's first query.
    from.releaseIdle();
    to.releaseIdle();
    if (from.hasUncommittedWrites() || to.hasUncommittedWrites())
        throw DbError(QStringLiteral("Registar ima izmene koje nisu sačuvane; kopira se tek "
                                     "kad budu sačuvane."));

    QString madeFile; // the temporary file, once made
    // Nothing of a failed copy stays: not its transaction, nor its file.
    const auto undo = [&] {
        // The order matters: roll back while connected, then disconnect, since Windows does not
        // delete a file that is open, then remove. At the end `to` stands for the target's name
        // again. madeFile is empty for a server target and once the file has its real name, so
        // nothing is deleted then.
        to.rollback();
        to.disconnect();
        from.releaseIdle();
        if (!madeFile.isEmpty()) {
            removeFile(madeFile);
            to.openFile(target);
            if (progress.writingTo)
                progress.writingTo(QString());
        }
    };
    try {
        // One snapshot of the source for the whole copy. The file keeps its
        // read transaction, and with it what it read, until releaseIdle().
        if (from.isServer())
            exec(from, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        std::vector<const Table*> present;
        for (const Table& t : registerTables()) {
            if (registertables::hasTable(from, QLatin1String(t.name)))
                present.push_back(&t);
            else if (!isAdded(t))
                throw DbError(QStringLiteral("U %1 nema tabele %2; to nije registar programa.")
                                  .arg(describe(from), QLatin1String(t.name)));
        }

        if (to.isServer()) {
            if (scalarInt(to, QStringLiteral("select count(*) from pg_catalog.pg_tables "
                                             "where schemaname = current_schema()")) > 0)
                throw DbError(QStringLiteral("Baza %1 već ima tabele; registar se kopira samo u "
                                             "praznu bazu.")
                                  .arg(describe(to)));
        } else {
            const QString temporary = temporaryBeside(target);
            createFile(temporary);
            madeFile = temporary;
            to.openFile(temporary);
            if (progress.writingTo)
                progress.writingTo(temporary);
        }
        // Schema, rows and counters go into one transaction. SQLite and PostgreSQL both roll back
        // created tables too, so a failed copy leaves a server's database as empty as it was.
        to.beginWrite();
        for (const QString& statement : registertables::schemaStatements(to.isServer()))
            exec(to, statement);
        checkColumns(to);

        RegisterFingerprint copied;
        for (const Table& t : registerTables()) {
            FingerprintBuilder fp(t);
            TableWriter writer(to, t);
            qint32 highest = 0;
            const QString name = QLatin1String(t.name);
            if (std::find(present.begin(), present.end(), &t) != present.end()) {
                qint64 rows = 0;
                // The row is written and fingerprinted from the same cells, so what is compared
                // later is what the snapshot gave, without a second reading of the source.
                readRows(from, t, [&](const Row& row) {
                    writer.write(row);
                    fp.add(row);
                    highest = std::max(highest, std::get<qint32>(*row[0]));
                    // Reported at each full 5000 and once more at the end: 12000 rows give 5000,
                    // 10000 and 12000, while 10000 rows give 10000 twice.
                    if (++rows % kPage == 0 && progress.rows)
                        progress.rows(name, rows);
                });
                if (progress.rows)
                    progress.rows(name, rows);
                // The rows with the highest ids may have been deleted: with ids up to 40 and a
                // counter at 57, the copy goes on from 58.
                highest = std::max(highest, idCounter(from, name));
            }
            // Comes after the inserts, so it has the last word over any counter they moved. A
            // table the source lacks gets 0, and its ids start at 1.
            setIdCounter(to, name, highest);
            copied.push_back(fp.result());
        }
        // The check below uses the fingerprints taken while copying, so the source's snapshot need
        // not be held open during it.
        from.releaseIdle();

        // Read back inside the open transaction, so a difference throws before the commit and undo
        // takes the copy away. Both sides pass through readCell, so a boolean on a server and a 0
        // or 1 in a file compare equal.
        checkSameRegister(copied, readFingerprint(to));
        to.commitRetain();
        to.releaseIdle();
        if (!madeFile.isEmpty()) {
            // Whole and checked: now it takes its name, never another's.
            to.disconnect();
            // QFile::rename does not overwrite, so a file that has appeared under this name since
            // the first check makes the copy fail and stays as it is.
            if (QFileInfo::exists(target) || !QFile::rename(madeFile, target))
                throw DbError(QStringLiteral("Kopija ne može da dobije ime %1 (ta datoteka je u "
                                             "međuvremenu napravljena, ili folder ne dozvoljava "
                                             "promenu imena).")
                                  .arg(target));
            madeFile.clear();
            to.openFile(target);
            if (progress.writingTo)
                progress.writingTo(QString());
        }
        if (summary)
            *summary = copySummary(copied);
    } catch (const DbError& e) {
        // Comes first, so the errors below are thrown with the transaction and the file already
        // gone. A fault of the source file is tried before a full disk, and the new error keeps
        // the code, kind and SQL state of the old one.
        undo();
        if (!from.isServer())
            if (const auto fault = sourceFileFault(from.path(), e))
                throw DbError(*fault, e.code(), e.kind(), e.sqlState());
        if ((e.code() & 0xff) == 13) // SQLITE_FULL
            throw DbError(QStringLiteral("Na disku nema mesta za kopiju %1 (%2).")
                              .arg(target, e.message()),
                          e.code(), e.kind(), e.sqlState());
        throw;
    } catch (...) {
        // Errors of other types, such as one thrown by a progress callback, get the same undoing
        // and pass on unchanged.
        undo();
        throw;
    }
}
