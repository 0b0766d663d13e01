#include "FirmsStore.h"

#include "AccountList.h"
#include "Database.h"
#include "Query.h"

FirmsStore::FirmsStore(Database& db)
    : db_(db), firms_(db), units_(db), insertFirm_(db), updateFirm_(db), insertUnit_(db),
      updateUnit_(db), entries_(db), accounts_(db), firmUse_(db), deleteFirm_(db),
      deleteFirmUnits_(db), unitUse_(db), deleteUnit_(db) {
    accounts_.add(QStringLiteral("select * from firme where id=:id_firme"));
    // The cheques of its units count as well: they would lose their unit.
    firmUse_.add(
        QStringLiteral("select (select count(*) from cekovi where id_firme=:id or id_radnje in"));
    firmUse_.add(QStringLiteral("(select id from radnje where id_firme=:id)) as cekovi,"));
    firmUse_.add(
        QStringLiteral("(select count(*) from specifikacije where id_firme=:id) as specifikacije"));
    deleteFirm_.add(QStringLiteral("DELETE from firme where id=:id"));
    deleteFirmUnits_.add(QStringLiteral("DELETE from radnje where id_firme=:id"));
    // A specification knows its units through its cheques.
    unitUse_.add(QStringLiteral("select (select count(*) from cekovi where id_radnje=:id) as cekovi,"));
    unitUse_.add(QStringLiteral("(select count(*) from specifikacije where id in"));
    unitUse_.add(QStringLiteral("(select id_spec from cekovi where id_radnje=:id)) as specifikacije"));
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
    updateUnit_.add(QStringLiteral("UPDATE radnje SET"));
    updateUnit_.add(QStringLiteral(
        "naziv=:naziv,adresa=:adresa,mesto=:mesto,oznaka=:oznaka,ozn_wings=:ozn_wings"));
    updateUnit_.add(QStringLiteral("where id=:id"));
    for (Query* q :
         {&firms_, &units_, &insertFirm_, &updateFirm_, &insertUnit_, &updateUnit_, &entries_})
        q->setKeepPrepared(true);
}

std::vector<Firm> FirmsStore::firms() {
    Query& q = firms_;
    q.open();
    std::vector<Firm> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.asInt(QStringLiteral("id")), q.asText(QStringLiteral("naziv")),
                        q.asText(QStringLiteral("adresa")), q.asText(QStringLiteral("mesto")),
                        q.asText(QStringLiteral("br_rn"))});
    q.close();
    return rows;
}

std::optional<std::pair<QStringList, int>> FirmsStore::accountsOf(int firmId) {
    Query& q = accounts_;
    q.bindInt(QStringLiteral("id_firme"), firmId);
    q.open();
    std::optional<std::pair<QStringList, int>> out;
    if (!q.eof())
        out.emplace(accountlist::fromText(q.asText(QStringLiteral("lista_rn"))),
                    q.asInt(QStringLiteral("id_rn")));
    q.close();
    return out;
}

int FirmsStore::insertFirm(const FirmInput& f) {
    Query& q = insertFirm_;
    q.bindText(QStringLiteral("naziv"), f.naziv);
    q.bindText(QStringLiteral("adresa"), f.adresa);
    q.bindText(QStringLiteral("mesto"), f.mesto);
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
    db_.lockForUpdate(kInUseLock);
    const InUse use = countInUse(firmUse_, id);
    if (use.any()) {
        // Nothing written: the lock goes before the user is told.
        db_.endIdleTransaction();
        return use;
    }
    deleteFirm_.bindInt(QStringLiteral("id"), id);
    deleteFirm_.exec();
    deleteFirmUnits_.bindInt(QStringLiteral("id"), id);
    deleteFirmUnits_.exec();
    db_.commitRetain();
    return {};
}

std::vector<Unit> FirmsStore::units(int firmId) {
    Query& q = units_;
    q.bindInt(QStringLiteral("id_firme"), firmId);
    q.open();
    std::vector<Unit> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.asInt(QStringLiteral("id")), q.asText(QStringLiteral("naziv")),
                        q.asText(QStringLiteral("adresa")), q.asText(QStringLiteral("mesto")),
                        q.asText(QStringLiteral("oznaka")), q.asText(QStringLiteral("ozn_wings"))});
    q.close();
    return rows;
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
    db_.lockForUpdate(kInUseLock);
    const InUse use = countInUse(unitUse_, id);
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
    return readEntries(entries_, QStringLiteral("select * from firme"));
}

QVector<ListEntry> FirmsStore::unitEntries(int firmId) {
    return readEntries(entries_, QStringLiteral("select * from radnje where id_firme=:id"), firmId);
}
