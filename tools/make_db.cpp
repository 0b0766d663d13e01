// Builds a baza.db from resources/schema.sql: empty (what a firm is
// supplied with), the demo data of a small office, or a large generated
// register for the benchmarks.
//
//   make_db --schema schema.sql --out baza.db [--demo] [--today yyyy-mm-dd]
//   make_db --schema schema.sql --out big.db --cheques N [--firms F] [--banks B]
//           [--units U] [--due-days D] [--specs] [--returned R]
//
// A generated register's cheques fall due 15 to D days (90 unless given)
// after their receipt.
//
// The demo, and a generated register with --specs, has its cheques due
// before this month on specifications (the demo not with --unrealised); of
// those, R (the demo: 12) came back from the bank, in every state of their
// follow-up.

#include "AccountNumber.h"
#include "JulianDate.h"
#include "ReturnedCheque.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

// Fills a new SQLite file in dependency order: banks, firms with their units, cheques, then
// specifications and returned cheques, since later rows carry the ids of earlier ones. The cheques
// are also kept in memory in insertion order, and the later steps find them by row id minus one
// instead of reading the database back. Db wraps the connection and its prepared statements, while
// main does the generating inside one transaction. A failure prints a message and exits with 1
// before the commit, so generated rows are kept all together or not at all.
[[noreturn]] void die(const QString& what) {
    std::fprintf(stderr, "make_db: %s\n", qPrintable(what));
    std::exit(1);
}

// Owns the connection. Statements from prepare() belong to the caller, who must finalize them
// before the Db is destroyed, because sqlite3_close refuses to close a connection that still has
// open ones.
class Db {
public:
    explicit Db(const QString& path) {
        // An earlier file at this path is deleted first, so the schema runs on an empty database
        // and row ids start afresh.
        QFile::remove(path);
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            die(QStringLiteral("cannot create %1").arg(path));
    }
    ~Db() { sqlite3_close(db_); }
    // Accepts several statements in one string, which is how the whole schema goes through in one
    // call. Result rows are dropped, as no callback is given.
    void exec(const QByteArray& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK)
            die(QString::fromUtf8(err));
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            die(QString::fromUtf8(sqlite3_errmsg(db_)));
        return st;
    }
    // For statements that return no rows: a result row would count as an error here. The reset
    // makes the statement ready for the next row, and clearing the bindings turns a parameter left
    // unbound next time into NULL instead of the previous row's value.
    void run(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE)
            die(QString::fromUtf8(sqlite3_errmsg(db_)));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    qint64 lastId() { return sqlite3_last_insert_rowid(db_); }

private:
    sqlite3* db_ = nullptr;
};

// SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the UTF-8 bytes die
// when this function returns. A null QString is stored as empty text, not as NULL.
void bindText(sqlite3_stmt* st, int i, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// A valid account of a bank code: code, 13-digit account part, control digits.
QString accountOf(const QString& code, quint64 number) {
    const QString part = QStringLiteral("%1").arg(number, 13, 10, QLatin1Char('0'));
    return code + QLatin1Char('-') + part + QLatin1Char('-') + AccountControlDigits(code + part);
}

// A bank's own account in the short dashed form, bank code at characters 5-7.
QString bankOwnAccount(const QString& code) {
    const QString body = QStringLiteral("908") + code + QStringLiteral("01");
    return QStringLiteral("908-%1-%2").arg(code + QStringLiteral("01"), AccountControlDigits(body));
}

struct Bank {
    QString name, town, code;
};
const std::vector<Bank> kBanks = {
    {"Banca Intesa a.d.", "Beograd", "160"},
    {"Komercijalna banka a.d.", "Beograd", "205"},
    {"Raiffeisen banka a.d.", "Beograd", "265"},
    {"UniCredit Bank Srbija a.d.", "Beograd", "170"},
    {"OTP banka Srbija a.d.", "Novi Sad", "325"},
    {"AIK banka a.d.", "Niš", "105"},
    {"Erste Bank a.d.", "Novi Sad", "340"},
    {"Banka Poštanska štedionica a.d.", "Beograd", "200"},
};

struct Firm {
    QString name, address, town;
    std::vector<std::pair<QString, QString>> units; // name, town
};
const std::vector<Firm> kFirms = {
    {"Taliro trgovina d.o.o.", "Bulevar oslobođenja 12", "Novi Sad",
     {{"Prodavnica Centar", "Novi Sad"}, {"Prodavnica Liman", "Novi Sad"},
      {"Prodavnica Detelinara", "Novi Sad"}}},
    {"Market Čika Pera d.o.o.", "Kralja Petra I 5", "Beograd",
     {{"Market Zemun", "Beograd"}, {"Market Vračar", "Beograd"}}},
    {"Đurđevak promet a.d.", "Obrenovićeva 40", "Niš",
     {{"Radnja Niš 1", "Niš"}, {"Radnja Leskovac", "Leskovac"}, {"Radnja Pirot", "Pirot"},
      {"Radnja Vranje", "Vranje"}}},
};

// A generated cheque as later steps need it. firm, unit and bank hold database row ids, counted
// from 1, not indexes into the tables above; unit is -1 for a firm without units.
struct Cheque {
    int firm, unit, bank;
    double amount;
    QDate received, due;
    QString serial, account;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // Returns the argument that follows the name, whatever it is, or the default when the name is
    // absent or comes last. Switches without a value are tested with args.contains instead.
    auto option = [&](const QString& name, const QString& def = {}) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : def;
    };
    const QString schemaPath = option("--schema");
    const QString out = option("--out");
    if (schemaPath.isEmpty() || out.isEmpty())
        die("usage: make_db --schema schema.sql --out baza.db [--demo | --cheques N ...]");
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        die("cannot read " + schemaPath);
    // A given date replaces the clock, so that a run can be repeated later with the same dates.
    const QDate today =
        args.contains("--today") ? QDate::fromString(option("--today"), Qt::ISODate) : QDate::currentDate();
    const bool demo = args.contains("--demo");
    // Text that is not a number becomes 0, which without --demo means an empty database.
    const int chequeCount = option("--cheques", "0").toInt();

    Db db(out);
    db.exec(schema.readAll());
    if (!demo && chequeCount == 0)
        return 0;

    // The fixed seed gives the same register for the same options and date, as long as the
    // standard library is the same. Adding, removing or reordering a draw changes every value
    // drawn after it.
    std::mt19937 rng(20180101);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    // One transaction spans all the inserts; otherwise each row would be committed by itself,
    // which is very slow for a large register.
    db.exec("BEGIN");
    auto* insBank = db.prepare("INSERT INTO banke (naziv,mesto,br_rn) VALUES (?,?,?)");
    auto* insFirm = db.prepare(
        "INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn) VALUES (?,?,?,?,?,?)");
    auto* insUnit = db.prepare(
        "INSERT INTO radnje (naziv,adresa,mesto,oznaka,id_firme,ozn_wings) VALUES (?,?,?,?,?,?)");
    auto* insCheque = db.prepare(
        "INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,d_dospeca,ser_br,br_rn)"
        " VALUES (?,?,?,?,?,?,?,?)");

    // Cheques and specifications refer to banks by the numbers 1 to bankCount, so the rows must
    // receive their ids in this order, starting at 1.
    const int bankCount = demo ? int(kBanks.size()) : option("--banks", "8").toInt();
    std::vector<QString> bankCodes;
    for (int b = 0; b < bankCount; ++b) {
        // Past the built-in banks, names and codes are made from the index: b = 8 gives Banka 9
        // with code 408.
        const Bank bank = b < int(kBanks.size())
                              ? kBanks[size_t(b)]
                              : Bank{QStringLiteral("Banka %1").arg(b + 1), "Beograd",
                                     QStringLiteral("%1").arg(400 + b, 3, 10, QLatin1Char('0'))};
        bindText(insBank, 1, bank.name);
        bindText(insBank, 2, bank.town);
        bindText(insBank, 3, bankOwnAccount(bank.code));
        db.run(insBank);
        bankCodes.push_back(bank.code);
    }

    const int firmCount = demo ? int(kFirms.size()) : option("--firms", "3").toInt();
    const int unitsPerFirm = option("--units", "3").toInt();
    // Indexed by firm id, which starts at 1, so slot 0 stays empty.
    std::vector<std::vector<int>> unitsOf(size_t(firmCount) + 1);
    for (int f = 0; f < firmCount; ++f) {
        const Firm firm = f < int(kFirms.size()) && demo
                              ? kFirms[size_t(f)]
                              : Firm{QStringLiteral("Firma %1 d.o.o.").arg(f + 1), "Glavna 1",
                                     "Beograd", {}};
        // The firm's main account is at bank f % bankCount, counted from 0. The specifications
        // work out the same bank from the firm id, so the two formulas must change together.
        const QString acc1 = accountOf(bankCodes[size_t(f % bankCount)], 1000000 + quint64(f));
        const QString acc2 = accountOf(bankCodes[size_t((f + 1) % bankCount)], 2000000 + quint64(f));
        bindText(insFirm, 1, firm.name);
        bindText(insFirm, 2, firm.address);
        bindText(insFirm, 3, firm.town);
        bindText(insFirm, 4, acc1);
        bindText(insFirm, 5, acc1 + "\r\n" + acc2 + "\r\n");
        sqlite3_bind_int(insFirm, 6, 0);
        db.run(insFirm);
        const int firmId = int(db.lastId());
        const int n = demo ? int(firm.units.size()) : unitsPerFirm;
        for (int u = 0; u < n; ++u) {
            const QString name = demo ? firm.units[size_t(u)].first
                                      : QStringLiteral("Prodavnica %1").arg(u + 1);
            const QString town = demo ? firm.units[size_t(u)].second : QStringLiteral("Beograd");
            bindText(insUnit, 1, name);
            bindText(insUnit, 2, QStringLiteral("Trg %1").arg(u + 1));
            bindText(insUnit, 3, town);
            // The second unit of the first firm gets P102.
            bindText(insUnit, 4, QStringLiteral("P%1%2").arg(f + 1).arg(u + 1, 2, 10, QLatin1Char('0')));
            sqlite3_bind_int(insUnit, 5, firmId);
            bindText(insUnit, 6, QStringLiteral("Kupci čekovi - ") + name);
            db.run(insUnit);
            unitsOf[size_t(firmId)].push_back(int(db.lastId()));
        }
    }

    // Cheques received over the last two years (the demo: 1 January of last
    // year to today), due 15 to 90 days later (or as many as asked).
    const int total = demo ? 420 : chequeCount;
    // Both ends can be drawn: uniform(0, span) reaches from start to today inclusive.
    const QDate start = demo ? QDate(today.year() - 1, 1, 1) : today.addDays(-730);
    const int span = int(start.daysTo(today));
    // A value below 15 is raised to 15, because the distribution needs its upper bound to be no
    // less than its lower one.
    const int dueDays = demo ? 90 : std::max(15, option("--due-days", "90").toInt());
    std::vector<Cheque> cheques;
    cheques.reserve(size_t(total));
    for (int i = 0; i < total; ++i) {
        Cheque c;
        c.firm = uniform(1, firmCount);
        const auto& units = unitsOf[size_t(c.firm)];
        c.unit = units.empty() ? -1 : units[size_t(uniform(0, int(units.size()) - 1))];
        c.bank = uniform(1, bankCount);
        // Drawn as whole hundredths, giving 500.00 to 5000.00.
        c.amount = uniform(50000, 500000) / 100.0;
        c.received = start.addDays(uniform(0, span));
        c.due = c.received.addDays(uniform(15, dueDays));
        c.serial = QStringLiteral("%1%2").arg(QChar('A' + uniform(0, 25))).arg(uniform(1000000, 9999999));
        // Built from the code of the bank drawn above, so the account and the bank id agree.
        c.account = accountOf(bankCodes[size_t(c.bank - 1)], quint64(uniform(1, 999999999)));
        bindText(insCheque, 7, c.serial);
        sqlite3_bind_int(insCheque, 1, c.firm);
        sqlite3_bind_int(insCheque, 2, c.unit);
        sqlite3_bind_int(insCheque, 3, c.bank);
        sqlite3_bind_double(insCheque, 4, c.amount);
        sqlite3_bind_double(insCheque, 5, julian::fromDate(c.received));
        sqlite3_bind_double(insCheque, 6, julian::fromDate(c.due));
        bindText(insCheque, 8, c.account);
        db.run(insCheque);
        // Kept in insertion order: the cheque with row id n is cheques[n - 1], which everything
        // below relies on.
        cheques.push_back(c);
    }

    const bool onSpecs = (demo && !args.contains("--unrealised")) || args.contains("--specs");
    struct Realised {
        int cheque, spec;
        QDate specDate;
    };
    std::vector<Realised> realised;
    if (onSpecs) {
        // Cheques due before this month are on specifications: one per firm
        // and drawee bank for each month, numbered per firm, created on the
        // first day of the next month and paid in at the firm's first bank.
        auto* insSpec = db.prepare(
            "INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,vrednost,dospece)"
            " VALUES (?,?,?,?,?,?,?)");
        auto* link = db.prepare(
            "UPDATE cekovi SET id_spec=?,realizovano=true,d_realizacije=? WHERE id=?");
        const QDate thisMonth(today.year(), today.month(), 1);
        // The month comes first in the key and the map is sorted, so each firm's specifications
        // are created, and numbered, in order of time.
        std::map<std::tuple<int, int, int>, std::vector<int>> groups; // (month, firm, bank)
        for (size_t i = 0; i < cheques.size(); ++i) {
            const Cheque& c = cheques[i];
            if (c.due >= thisMonth)
                continue;
            // Months are counted in one number so that they sort across years: December 2023 is
            // 2023 * 12 + 12 = 24288.
            const int month = c.due.year() * 12 + c.due.month();
            groups[{month, c.firm, c.bank}].push_back(int(i) + 1);
        }
        std::map<int, int> numberOf;
        for (const auto& [key, ids] : groups) {
            const auto [month, firm, bank] = key;
            // Undoes the month count. Taking 1 off first keeps December in its year: 24287 / 12 is
            // 2023 with remainder 11, so month 12, and addMonths(1) gives 1 January 2024.
            const QDate created = QDate((month - 1) / 12, (month - 1) % 12 + 1, 1).addMonths(1);
            const QDate paid = created.addDays(1);
            double sum = 0;
            for (int id : ids)
                sum += cheques[size_t(id - 1)].amount;
            // A firm's counter starts at 0 when first used, so its numbers run from 1 without a
            // gap, and they do not restart with a new year.
            sqlite3_bind_int(insSpec, 1, ++numberOf[firm]);
            sqlite3_bind_int(insSpec, 2, bank);
            sqlite3_bind_int(insSpec, 3, firm);
            sqlite3_bind_int(insSpec, 4, 1 + (firm - 1) % bankCount);
            sqlite3_bind_double(insSpec, 5, julian::fromDate(created));
            sqlite3_bind_double(insSpec, 6, sum);
            sqlite3_bind_double(insSpec, 7, julian::fromDate(paid));
            db.run(insSpec);
            const int specId = int(db.lastId());
            for (int id : ids) {
                sqlite3_bind_int(link, 1, specId);
                sqlite3_bind_double(link, 2, julian::fromDate(paid));
                sqlite3_bind_int(link, 3, id);
                db.run(link);
                realised.push_back({id, specId, created});
            }
        }
        sqlite3_finalize(insSpec);
        sqlite3_finalize(link);
    }

    // Returned cheques: every n-th realised one, back a few days after its
    // specification, the states in turn (some open, one in each later
    // state, a part paid of one that is still open).
    const int returnedCount =
        std::min(int(realised.size()), option("--returned", demo ? "12" : "0").toInt());
    if (returnedCount > 0) {
        auto* insReturn = db.prepare(
            "INSERT INTO cekovi_vraceni (id_ceka,kljuc_rn,d_vracanja,razlog,napomena,stanje,"
            "d_stanja,naplaceno,id_spec,iznos,id_novog_ceka) VALUES (?,?,?,?,?,?,?,?,?,?,0)");
        // At least 1, thanks to the cap. With 100 realised cheques and 12 returns the step is 8
        // and the last index used is 88, so the picks are distinct and spread over the
        // specifications.
        const int step = int(realised.size()) / returnedCount;
        const ReturnState states[] = {ReturnState::Open,       ReturnState::Collected,
                                      ReturnState::Open,       ReturnState::Sued,
                                      ReturnState::WrittenOff, ReturnState::Open};
        for (int n = 0; n < returnedCount; ++n) {
            const auto& [id, spec, specDate] = realised[size_t(n * step)];
            const Cheque& c = cheques[size_t(id - 1)];
            // Back 3 to 11 days after the specification, but never later than today.
            const QDate back = std::min(today, specDate.addDays(3 + n % 9));
            const ReturnState state = states[n % 6];
            // 10 to 29 days after the return, again held at today, so it cannot fall before the
            // return itself.
            const QDate settled = std::min(today, back.addDays(10 + n % 20));
            double paid = 0;
            if (state == ReturnState::Collected)
                paid = c.amount;
            else if (n % 6 == 2)
                paid = std::floor(c.amount / 3);
            sqlite3_bind_int(insReturn, 1, id);
            bindText(insReturn, 2, accountKey(c.account));
            sqlite3_bind_double(insReturn, 3, julian::fromDate(back));
            bindText(insReturn, 4, returns::reasons()[n % returns::reasons().size()]);
            bindText(insReturn, 5,
                     n % 4 == 0 ? QStringLiteral("kupac obavešten telefonom") : QString());
            bindText(insReturn, 6, stateText(state));
            sqlite3_bind_double(
                insReturn, 7,
                julian::fromDate(state == ReturnState::Open && paid == 0 ? back : settled));
            sqlite3_bind_double(insReturn, 8, paid);
            sqlite3_bind_int(insReturn, 9, spec);
            sqlite3_bind_double(insReturn, 10, c.amount);
            db.run(insReturn);
        }
        sqlite3_finalize(insReturn);
    }

    for (auto* st : {insBank, insFirm, insUnit, insCheque})
        sqlite3_finalize(st);
    db.exec("COMMIT");
    // Run after the data is in, so that the query planner's statistics describe the full tables.
    db.exec("ANALYZE");
    return 0;
}
