#include "BanksStore.h"

#include "Database.h"
#include "Query.h"

std::vector<Bank> BanksStore::banks() {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("select * from banke"));
    q.open();
    std::vector<Bank> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.asInt(QStringLiteral("id")), q.asText(QStringLiteral("naziv")),
                        q.asText(QStringLiteral("mesto")), q.asText(QStringLiteral("br_rn"))});
    q.close();
    return rows;
}

int BanksStore::insertBank(const Bank& b) {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("INSERT INTO banke (naziv,mesto,br_rn)"));
    q.add(QStringLiteral("VALUES (:naziv,:mesto,:br_rn)"));
    q.bindText(QStringLiteral("naziv"), b.naziv);
    q.bindText(QStringLiteral("mesto"), b.mesto);
    q.bindText(QStringLiteral("br_rn"), b.brRn);
    q.exec();
    db_.commitRetain();

    q.close();
    q.clear();
    q.add(QStringLiteral("select max(id) as br from banke"));
    q.open();
    const int id = q.asInt(QStringLiteral("br"));
    q.close();
    return id;
}

void BanksStore::updateBank(const Bank& b) {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("UPDATE banke SET"));
    q.add(QStringLiteral("naziv=:naziv,mesto=:mesto,br_rn=:br_rn"));
    q.add(QStringLiteral("where id=:id"));
    q.bindText(QStringLiteral("naziv"), b.naziv);
    q.bindText(QStringLiteral("mesto"), b.mesto);
    q.bindText(QStringLiteral("br_rn"), b.brRn);
    q.bindInt(QStringLiteral("id"), b.id);
    q.exec();
    db_.commitRetain();
}

void BanksStore::deleteBank(int id) {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("DELETE from banke where id=:id"));
    q.bindInt(QStringLiteral("id"), id);
    q.exec();
    db_.commitRetain();
}

QVector<ListEntry> BanksStore::bankEntries() {
    return readEntries(upit_, QStringLiteral("select * from banke"));
}

QString BanksStore::accountOf(int bankId) {
    Query& q = upit_;
    q.close();
    q.clear();
    q.add(QStringLiteral("SELECT br_rn from banke where id=:id"));
    q.bindInt(QStringLiteral("id"), bankId);
    q.open();
    const QString account = q.asText(QStringLiteral("br_rn"));
    q.close();
    return account;
}
