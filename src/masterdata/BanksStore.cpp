#include "BanksStore.h"

#include "Database.h"
#include "Query.h"

BanksStore::BanksStore(Database& db)
    : db_(db), banks_(db), insert_(db), update_(db), entries_(db), account_(db), bankUse_(db),
      deleteBank_(db) {
    // In the order of entry on both engines (a server returns a changed row
    // last otherwise).
    banks_.add(QStringLiteral("select * from banke order by id"));
    insert_.add(QStringLiteral("INSERT INTO banke (naziv,mesto,br_rn)"));
    insert_.add(QStringLiteral("VALUES (:naziv,:mesto,:br_rn) RETURNING id"));
    update_.add(QStringLiteral("UPDATE banke SET"));
    update_.add(QStringLiteral("naziv=:naziv,mesto=:mesto,br_rn=:br_rn"));
    update_.add(QStringLiteral("where id=:id"));
    account_.add(QStringLiteral("SELECT br_rn from banke where id=:id"));
    bankUse_.add(QStringLiteral("select (select count(*) from cekovi where id_banke=:id) as cekovi,"));
    bankUse_.add(QStringLiteral("(select count(*) from specifikacije where id_trasata=:id or "
                                "id_prijemno=:id) as specifikacije"));
    deleteBank_.add(QStringLiteral("DELETE from banke where id=:id"));
    for (Query* q : {&banks_, &insert_, &update_, &entries_, &account_})
        q->setKeepPrepared(true);
}

std::vector<Bank> BanksStore::banks() {
    Query& q = banks_;
    q.open();
    std::vector<Bank> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.asInt(QStringLiteral("id")), q.asText(QStringLiteral("naziv")),
                        q.asText(QStringLiteral("mesto")), q.asText(QStringLiteral("br_rn"))});
    q.close();
    return rows;
}

int BanksStore::insertBank(const Bank& b) {
    Query& q = insert_;
    q.bindText(QStringLiteral("naziv"), b.naziv);
    q.bindText(QStringLiteral("mesto"), b.mesto);
    q.bindText(QStringLiteral("br_rn"), b.brRn);
    // The id of this row, not the highest: another PC may insert meanwhile.
    q.open();
    const int id = q.asInt(0);
    q.close();
    db_.commitRetain();
    return id;
}

void BanksStore::updateBank(const Bank& b) {
    Query& q = update_;
    q.bindText(QStringLiteral("naziv"), b.naziv);
    q.bindText(QStringLiteral("mesto"), b.mesto);
    q.bindText(QStringLiteral("br_rn"), b.brRn);
    q.bindInt(QStringLiteral("id"), b.id);
    q.exec();
    db_.commitRetain();
}

InUse BanksStore::deleteBank(int id) {
    db_.lockForUpdate(kInUseLock);
    const InUse use = countInUse(bankUse_, id);
    if (use.any()) {
        // Nothing written: the lock goes before the user is told.
        db_.endIdleTransaction();
        return use;
    }
    deleteBank_.bindInt(QStringLiteral("id"), id);
    deleteBank_.exec();
    db_.commitRetain();
    return {};
}

QVector<ListEntry> BanksStore::bankEntries() {
    return readEntries(entries_, QStringLiteral("select * from banke"));
}

QString BanksStore::accountOf(int bankId) {
    Query& q = account_;
    q.bindInt(QStringLiteral("id"), bankId);
    q.open();
    const QString account = q.asText(QStringLiteral("br_rn"));
    q.close();
    return account;
}
