/*
 * Reads, saves and deletes firms (table firme) and their units (table radnje) through statements
 * whose text is set once, in the constructor; the methods bind parameters by name and run them.
 * Reader structs turn result rows into Firm, Unit, account list and InUse values. A firm's
 * accounts are kept in three columns written together: lista_rn holds the list, id_rn the chosen
 * position and br_rn the chosen account as text. Saves end with commitRetain; deletions lock and
 * count the references first, then either delete and commit or end the transaction.
 */
#include "FirmsStore.h"

#include "AccountList.h"
#include "Database.h"
#include "QueryRecords.h"

namespace {

struct FirmReader {
    using Record = Firm;
    explicit FirmReader(const Query& q)
        : id(q.column(QStringLiteral("id"))), naziv(q.column(QStringLiteral("naziv"))),
          adresa(q.column(QStringLiteral("adresa"))), mesto(q.column(QStringLiteral("mesto"))),
          brRn(q.column(QStringLiteral("br_rn"))) {}
    Firm operator()(const Query& q) const {
        // The braces fill Firm in the order of its declaration; the fields after id are all texts,
        // so a swapped pair would compile and show the wrong column.
        return {q.asInt(id), q.asText(naziv), q.asText(adresa), q.asText(mesto), q.asText(brRn)};
    }
    int id, naziv, adresa, mesto, brRn;
};

struct UnitReader {
    using Record = Unit;
    explicit UnitReader(const Query& q)
        : id(q.column(QStringLiteral("id"))), naziv(q.column(QStringLiteral("naziv"))),
          adresa(q.column(QStringLiteral("adresa"))), mesto(q.column(QStringLiteral("mesto"))),
          oznaka(q.column(QStringLiteral("oznaka"))),
          oznWings(q.column(QStringLiteral("ozn_wings"))) {}
    Unit operator()(const Query& q) const {
        return {q.asInt(id),     q.asText(naziv),  q.asText(adresa),
                q.asText(mesto), q.asText(oznaka), q.asText(oznWings)};
    }
    int id, naziv, adresa, mesto, oznaka, oznWings;
};

// A firm's account list as stored, and the chosen one's position.
struct AccountsReader {
    using Record = std::pair<QStringList, int>;
    explicit AccountsReader(const Query& q)
        : list(q.column(QStringLiteral("lista_rn"))), chosen(q.column(QStringLiteral("id_rn"))) {}
    Record operator()(const Query& q) const {
        // fromText keeps empty lines in the middle; dropping them would shift the later accounts
        // against the stored position.
        return {accountlist::fromText(q.asText(list)), q.asInt(chosen)};
    }
    int list, chosen;
};

// What uses a firm or a unit: its cheques and specifications.
struct UseReader {
    using Record = InUse;
    explicit UseReader(const Query& q)
        : cheques(q.column(QStringLiteral("cekovi"))),
          specifications(q.column(QStringLiteral("specifikacije"))) {}
    InUse operator()(const Query& q) const { return {q.asInt(cheques), q.asInt(specifications)}; }
    int cheques, specifications;
};

// Runs either of the two counting statements, firmUse_ or unitUse_; both take one parameter, id,
// and name their results as UseReader expects. Without a row the default InUse is returned.
InUse useOf(Query& q, int id) {
    q.bindInt(QStringLiteral("id"), id);
    return readFirstRecord<UseReader>(q).value_or(InUse{});
}

} // namespace

FirmsStore::FirmsStore(Database& db)
    : db_(db), firms_(db), units_(db), insertFirm_(db), updateFirm_(db), insertUnit_(db),
      updateUnit_(db), firmEntries_(db), unitEntries_(db), accounts_(db), firmUse_(db),
      deleteFirm_(db), deleteFirmUnits_(db), unitUse_(db), deleteUnit_(db) {
    accounts_.add(QStringLiteral("select * from firme where id=:id_firme"));
    // The cheques of its units count as well: they would lose their unit.
    firmUse_.add(
        QStringLiteral("select (select count(*) from cekovi where id_firme=:id or id_radnje in"));
    // Both conditions stand in one where, so a cheque that names the firm and also one of its
    // units counts once. A cheque that names another firm but a unit of this one counts too.
    firmUse_.add(QStringLiteral("(select id from radnje where id_firme=:id)) as cekovi,"));
    firmUse_.add(
        QStringLiteral("(select count(*) from specifikacije where id_firme=:id) as specifikacije"));
    deleteFirm_.add(QStringLiteral("DELETE from firme where id=:id"));
    deleteFirmUnits_.add(QStringLiteral("DELETE from radnje where id_firme=:id"));
    // A specification knows its units through its cheques.
    unitUse_.add(
        QStringLiteral("select (select count(*) from cekovi where id_radnje=:id) as cekovi,"));
    unitUse_.add(QStringLiteral("(select count(*) from specifikacije where id in"));
    // Cheques sharing a specification name it several times in the inner select, but "in" counts
    // it once: three cheques of the unit in one specification give 3 and 1.
    unitUse_.add(
        QStringLiteral("(select id_spec from cekovi where id_radnje=:id)) as specifikacije"));
    deleteUnit_.add(QStringLiteral("DELETE from radnje where id=:id"));
    // In the order of entry on both engines (a server returns a changed row
    // last otherwise).
    firms_.add(QStringLiteral("select * from firme order by id"));
    insertFirm_.add(QStringLiteral("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn)"));
    insertFirm_.add(
        QStringLiteral("VALUES (:naziv,:adresa,:mesto,:br_rn,:lista_rn,:id_rn) RETURNING id"));
    updateFirm_.add(QStringLiteral("UPDATE firme SET"));
    updateFirm_.add(QStringLiteral(
        "naziv=:naziv,adresa=:adresa,mesto=:mesto,br_rn=:br_rn,id_rn=:id_rn,lista_rn=:lista_rn"));
    updateFirm_.add(QStringLiteral("where id=:id"));
    units_.add(QStringLiteral("select * from radnje where id_firme=:id_firme order by id"));
    insertUnit_.add(
        QStringLiteral("INSERT INTO radnje (naziv,adresa,mesto,oznaka,id_firme,ozn_wings)"));
    insertUnit_.add(
        QStringLiteral("VALUES (:naziv,:adresa,:mesto,:oznaka,:id_firme,:ozn_wings) RETURNING id"));
    // id_firme is left out, so a correction does not move a unit to another firm.
    updateUnit_.add(QStringLiteral("UPDATE radnje SET"));
    updateUnit_.add(QStringLiteral(
        "naziv=:naziv,adresa=:adresa,mesto=:mesto,oznaka=:oznaka,ozn_wings=:ozn_wings"));
    updateUnit_.add(QStringLiteral("where id=:id"));
    // The filter boxes' entries, in the order of entry on both engines.
    firmEntries_.add(QStringLiteral("select * from firme"));
    firmEntries_.add(QStringLiteral("order by id"));
    unitEntries_.add(QStringLiteral("select * from radnje where id_firme=:id"));
    unitEntries_.add(QStringLiteral("order by id"));
    // The statement for a firm's accounts, the two counts and the three deletes are not in this
    // list, so this loop does not keep them prepared.
    for (Query* q : {&firms_, &units_, &insertFirm_, &updateFirm_, &insertUnit_, &updateUnit_,
                     &firmEntries_, &unitEntries_})
        q->setKeepPrepared(true);
}

std::vector<Firm> FirmsStore::firms() {
    return readRecords<FirmReader>(firms_);
}

std::optional<std::pair<QStringList, int>> FirmsStore::accountsOf(int firmId) {
    // The parameter is called id_firme although it is compared with the firm's own id; the name
    // bound must be the one in the statement.
    accounts_.bindInt(QStringLiteral("id_firme"), firmId);
    return readFirstRecord<AccountsReader>(accounts_);
}

int FirmsStore::insertFirm(const FirmInput& f) {
    Query& q = insertFirm_;
    q.bindText(QStringLiteral("naziv"), f.naziv);
    q.bindText(QStringLiteral("adresa"), f.adresa);
    q.bindText(QStringLiteral("mesto"), f.mesto);
    // The chosen account goes in twice, as text here and as a position in id_rn. firms() reads
    // only the text, accountsOf only the position and the list, so a save must write all three
    // columns.
    q.bindText(QStringLiteral("br_rn"), f.chosenAccountText);
    q.bindText(QStringLiteral("lista_rn"), accountlist::toText(f.accounts));
    q.bindInt(QStringLiteral("id_rn"), f.chosenAccount);
    // The id of this row, not the highest: another PC may insert meanwhile.
    q.open();
    const int id = q.asInt(0);
    q.close();
    db_.commitRetain();
    return id;
}

void FirmsStore::updateFirm(int id, const FirmInput& f) {
    Query& q = updateFirm_;
    q.bindText(QStringLiteral("naziv"), f.naziv);
    q.bindText(QStringLiteral("adresa"), f.adresa);
    q.bindText(QStringLiteral("mesto"), f.mesto);
    q.bindText(QStringLiteral("br_rn"), f.chosenAccountText);
    q.bindInt(QStringLiteral("id_rn"), f.chosenAccount);
    q.bindText(QStringLiteral("lista_rn"), accountlist::toText(f.accounts));
    q.bindInt(QStringLiteral("id"), id);
    q.exec();
    db_.commitRetain();
}

InUse FirmsStore::deleteFirm(int id) {
    // Counting before locking would leave a gap in which a new cheque could refer to the firm and
    // then lose it.
    db_.lockForUpdate(kInUseLock);
    const InUse use = useOf(firmUse_, id);
    if (use.any()) {
        // Nothing written: the lock goes before the user is told.
        db_.endIdleTransaction();
        return use;
    }
    // The firm and its units go in two statements ended by one commit; an exception in the second
    // means that commitRetain is not reached and the first is not committed here.
    deleteFirm_.bindInt(QStringLiteral("id"), id);
    deleteFirm_.exec();
    deleteFirmUnits_.bindInt(QStringLiteral("id"), id);
    deleteFirmUnits_.exec();
    db_.commitRetain();
    return {};
}

std::vector<Unit> FirmsStore::units(int firmId) {
    units_.bindInt(QStringLiteral("id_firme"), firmId);
    return readRecords<UnitReader>(units_);
}

int FirmsStore::insertUnit(int firmId, const Unit& u) {
    Query& q = insertUnit_;
    q.bindText(QStringLiteral("naziv"), u.naziv);
    q.bindText(QStringLiteral("adresa"), u.adresa);
    q.bindText(QStringLiteral("mesto"), u.mesto);
    q.bindText(QStringLiteral("oznaka"), u.oznaka);
    q.bindInt(QStringLiteral("id_firme"), firmId);
    q.bindText(QStringLiteral("ozn_wings"), u.oznWings);
    // The id of this row, not the highest: another PC may insert meanwhile.
    q.open();
    const int id = q.asInt(0);
    q.close();
    db_.commitRetain();
    return id;
}

void FirmsStore::updateUnit(const Unit& u) {
    Query& q = updateUnit_;
    q.bindText(QStringLiteral("naziv"), u.naziv);
    q.bindText(QStringLiteral("adresa"), u.adresa);
    q.bindText(QStringLiteral("mesto"), u.mesto);
    q.bindText(QStringLiteral("oznaka"), u.oznaka);
    q.bindText(QStringLiteral("ozn_wings"), u.oznWings);
    q.bindInt(QStringLiteral("id"), u.id);
    q.exec();
    db_.commitRetain();
}

InUse FirmsStore::deleteUnit(int id) {
    // Same order as deleteFirm: lock, count, then either end the transaction or delete and commit.
    db_.lockForUpdate(kInUseLock);
    const InUse use = useOf(unitUse_, id);
    if (use.any()) {
        db_.endIdleTransaction();
        return use;
    }
    deleteUnit_.bindInt(QStringLiteral("id"), id);
    deleteUnit_.exec();
    db_.commitRetain();
    return {};
}

QVector<ListEntry> FirmsStore::firmEntries() {
    return readEntries(firmEntries_);
}

QVector<ListEntry> FirmsStore::unitEntries(int firmId) {
    // Here the firm's id is bound as id, whereas units() binds the same value as id_firme; each
    // name must match its own statement.
    unitEntries_.bindInt(QStringLiteral("id"), firmId);
    return readEntries(unitEntries_);
}
