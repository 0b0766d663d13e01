/*
 * Reads, saves and deletes rows of the table banke through statements whose text is set once, in
 * the constructor; the methods only bind values and run them. Reader structs turn result rows into
 * Bank and InUse values. Each write ends with commitRetain, and a refused deletion ends its
 * transaction without one. The statement objects are shared by all calls, so parameters are bound
 * anew before a statement that has them is run.
 */
#include "BanksStore.h"

#include "Database.h"
#include "QueryRecords.h"

namespace {

struct BankReader {
    using Record = Bank;
    explicit BankReader(const Query& q)
        : id(q.column(QStringLiteral("id"))), naziv(q.column(QStringLiteral("naziv"))),
          mesto(q.column(QStringLiteral("mesto"))), brRn(q.column(QStringLiteral("br_rn"))) {}
    Bank operator()(const Query& q) const {
        // The braces fill Bank in the order of its declaration; three fields are texts, so a swap
        // would compile and mix up the columns.
        return {q.asInt(id), q.asText(naziv), q.asText(mesto), q.asText(brRn)};
    }
    int id, naziv, mesto, brRn;
};

// What uses a bank: the cheques it is the drawee of, the specifications it
// is the drawee or receiving bank of.
struct UseReader {
    using Record = InUse;
    explicit UseReader(const Query& q)
        : cheques(q.column(QStringLiteral("cekovi"))),
          specifications(q.column(QStringLiteral("specifikacije"))) {}
    InUse operator()(const Query& q) const { return {q.asInt(cheques), q.asInt(specifications)}; }
    int cheques, specifications;
};

} // namespace

BanksStore::BanksStore(Database& db)
    : db_(db), banks_(db), insert_(db), update_(db), bankEntries_(db), account_(db), bankUse_(db),
      deleteBank_(db) {
    // In the order of entry on both engines (a server returns a changed row
    // last otherwise).
    banks_.add(QStringLiteral("select * from banke order by id"));
    bankEntries_.add(QStringLiteral("select * from banke"));
    bankEntries_.add(QStringLiteral("order by id"));
    insert_.add(QStringLiteral("INSERT INTO banke (naziv,mesto,br_rn)"));
    insert_.add(QStringLiteral("VALUES (:naziv,:mesto,:br_rn) RETURNING id"));
    update_.add(QStringLiteral("UPDATE banke SET"));
    update_.add(QStringLiteral("naziv=:naziv,mesto=:mesto,br_rn=:br_rn"));
    update_.add(QStringLiteral("where id=:id"));
    account_.add(QStringLiteral("SELECT br_rn from banke where id=:id"));
    bankUse_.add(
        QStringLiteral("select (select count(*) from cekovi where id_banke=:id) as cekovi,"));
    // One condition joined by "or", so a specification with the bank in both roles counts once.
    // The aliases cekovi and specifikacije are the names UseReader looks up.
    bankUse_.add(QStringLiteral("(select count(*) from specifikacije where id_trasata=:id or "
                                "id_prijemno=:id) as specifikacije"));
    deleteBank_.add(QStringLiteral("DELETE from banke where id=:id"));
    for (Query* q : {&banks_, &insert_, &update_, &bankEntries_, &account_})
        q->setKeepPrepared(true);
}

std::vector<Bank> BanksStore::banks() {
    return readRecords<BankReader>(banks_);
}

int BanksStore::insertBank(const Bank& b) {
    Query& q = insert_;
    q.bindText(QStringLiteral("naziv"), b.naziv);
    q.bindText(QStringLiteral("mesto"), b.mesto);
    q.bindText(QStringLiteral("br_rn"), b.brRn);
    // The id of this row, not the highest: another PC may insert meanwhile.
    q.open();
    // RETURNING makes the insert yield a row, so it is opened and read like a select; updateBank
    // has no result and uses exec.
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
    // Locked before counting: a reference added between the count and the delete would otherwise
    // go unseen.
    db_.lockForUpdate(kInUseLock);
    bankUse_.bindInt(QStringLiteral("id"), id);
    const InUse use = readFirstRecord<UseReader>(bankUse_).value_or(InUse{});
    if (use.any()) {
        // Nothing written: the lock goes before the user is told.
        db_.endIdleTransaction();
        return use;
    }
    deleteBank_.bindInt(QStringLiteral("id"), id);
    deleteBank_.exec();
    db_.commitRetain();
    // A default InUse tells the caller that nothing stood in the way and the delete was run.
    return {};
}

QVector<ListEntry> BanksStore::bankEntries() {
    return readEntries(bankEntries_);
}

QString BanksStore::accountOf(int bankId) {
    Query& q = account_;
    q.bindInt(QStringLiteral("id"), bankId);
    q.open();
    const QString account = q.asText(QStringLiteral("br_rn"));
    q.close();
    return account;
}
