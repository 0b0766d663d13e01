#include "FirmsStore.h"

#include "AccountList.h"
#include "Database.h"
#include "Query.h"

std::vector<Firm> FirmsStore::firms() {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("select * from firme"));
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
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("select * from firme where id=:id_firme"));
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
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn)"));
    q.add(QStringLiteral("VALUES (:naziv,:adresa,:mesto,:br_rn,:lista_rn,:id_rn)"));
    q.bindText(QStringLiteral("naziv"), f.naziv);
    q.bindText(QStringLiteral("adresa"), f.adresa);
    q.bindText(QStringLiteral("mesto"), f.mesto);
    q.bindText(QStringLiteral("br_rn"), f.chosenAccountText);
    q.bindText(QStringLiteral("lista_rn"), accountlist::toText(f.accounts));
    q.bindInt(QStringLiteral("id_rn"), f.chosenAccount);
    q.exec();
    db_.commitRetain();

    q.close();
    q.clear();
    q.add(QStringLiteral("select max(id) as br from firme"));
    q.open();
    const int id = q.asInt(QStringLiteral("br"));
    q.close();
    return id;
}

void FirmsStore::updateFirm(int id, const FirmInput& f) {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("UPDATE firme SET"));
    q.add(QStringLiteral(
        "naziv=:naziv,adresa=:adresa,mesto=:mesto,br_rn=:br_rn,id_rn=:id_rn,lista_rn=:lista_rn"));
    q.add(QStringLiteral("where id=:id"));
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

void FirmsStore::deleteFirm(int id) {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("DELETE from firme where id=:id"));
    q.bindInt(QStringLiteral("id"), id);
    q.exec();
    q.close();
    q.clear();
    q.add(QStringLiteral("DELETE from radnje where id_firme=:id"));
    q.bindInt(QStringLiteral("id"), id);
    q.exec();
    db_.commitRetain();
}

std::vector<Unit> FirmsStore::units(int firmId) {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("select * from radnje where id_firme=:id_firme"));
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
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("INSERT INTO radnje (naziv,adresa,mesto,oznaka,id_firme,ozn_wings)"));
    q.add(QStringLiteral("VALUES (:naziv,:adresa,:mesto,:oznaka,:id_firme,:ozn_wings)"));
    q.bindText(QStringLiteral("naziv"), u.naziv);
    q.bindText(QStringLiteral("adresa"), u.adresa);
    q.bindText(QStringLiteral("mesto"), u.mesto);
    q.bindText(QStringLiteral("oznaka"), u.oznaka);
    q.bindInt(QStringLiteral("id_firme"), firmId);
    q.bindText(QStringLiteral("ozn_wings"), u.oznWings);
    q.exec();
    db_.commitRetain();

    q.close();
    q.clear();
    q.add(QStringLiteral("select max(id) as br from radnje"));
    q.open();
    const int id = q.asInt(QStringLiteral("br"));
    q.close();
    return id;
}

void FirmsStore::updateUnit(const Unit& u) {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("UPDATE radnje SET"));
    q.add(QStringLiteral(
        "naziv=:naziv,adresa=:adresa,mesto=:mesto,oznaka=:oznaka,ozn_wings=:ozn_wings"));
    q.add(QStringLiteral("where id=:id"));
    q.bindText(QStringLiteral("naziv"), u.naziv);
    q.bindText(QStringLiteral("adresa"), u.adresa);
    q.bindText(QStringLiteral("mesto"), u.mesto);
    q.bindText(QStringLiteral("oznaka"), u.oznaka);
    q.bindText(QStringLiteral("ozn_wings"), u.oznWings);
    q.bindInt(QStringLiteral("id"), u.id);
    q.exec();
    db_.commitRetain();
}

void FirmsStore::deleteUnit(int id) {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("DELETE from radnje where id=:id"));
    q.bindInt(QStringLiteral("id"), id);
    q.exec();
    db_.commitRetain();
}

QVector<ListEntry> FirmsStore::firmEntries() {
    return readEntries(upit_, QStringLiteral("select * from firme"));
}

QVector<ListEntry> FirmsStore::unitEntries(int firmId) {
    return readEntries(upit_, QStringLiteral("select * from radnje where id_firme=:id"), firmId);
}
