#include "SpecCreation.h"

#include "ChequesStore.h"
#include "Database.h"
#include "DepositDeadline.h"
#include "QueryRecords.h"

namespace specs {
namespace {

struct Group {
    qint32 bank = 0;
    qint32 unit = 0;
    bool bankMissing = false; // a NULL key: compared with "is null" below
    bool unitMissing = false;
    Money value;
};

// The run's statements, each on an object of its own; those run once per
// group are compiled once however many groups there are.
struct RunStatements {
    explicit RunStatements(Database& db)
        : groups(db), number(db), insert(db), realise(db), forget(db), keep(db) {
        number.add(
            QStringLiteral("select MAX(br) as broj from specifikacije where id_firme=:id_firme"));
        insert.add(QStringLiteral("INSERT INTO specifikacije "
                                  "(br,id_trasata,id_firme,id_prijemno,datum,vrednost,dospece)"));
        insert.add(QStringLiteral(
            "VALUES (:br,:id_trasata,:id_firme,:id_prijemno,:datum,:vrednost,:dospece) RETURNING "
            "id"));
        for (Query* q : {&number, &insert, &realise})
            q->setKeepPrepared(true);
    }
    Query groups, number, insert, realise, forget, keep;
};

// The unrealised cheques of the firm due in the range: those the run sums
// and realises, group by group.
const QString kDueInRange = QStringLiteral("realizovano=false and (d_dospeca>=:dod and "
                                           "d_dospeca<=:ddo) and id_firme=:id_firme");

void bindRange(Query& q, const CreationInput& in) {
    q.bindInt(QStringLiteral("id_firme"), in.firm);
    q.bindDate(QStringLiteral("dod"), in.dueFrom);
    q.bindDate(QStringLiteral("ddo"), in.dueTo);
}

// The due dates the run is about to overwrite, in the same transaction as
// the cheques change. A row an earlier run left for one of these cheques
// (its specification deleted by a program that did not know the table) is
// out of date and goes first, with the correction or without it.
void keepDueDates(RunStatements& q, const CreationInput& in) {
    q.forget.add(QStringLiteral("delete from cekovi_izvorno_dospece where id_ceka in"));
    q.forget.add(QStringLiteral("(select id from cekovi where ") + kDueInRange + QLatin1Char(')'));
    bindRange(q.forget, in);
    q.forget.exec();
    if (!in.correctDueDate)
        return;
    q.keep.add(QStringLiteral("insert into cekovi_izvorno_dospece (id_ceka,d_dospeca)"));
    q.keep.add(QStringLiteral("select id,d_dospeca from cekovi where ") + kDueInRange);
    bindRange(q.keep, in);
    q.keep.exec();
}

// A group of due cheques: its keys (empty ones told apart) and their sum.
struct GroupReader {
    using Record = Group;
    GroupReader(const Query& q, bool byUnit)
        : bank(q.column(QStringLiteral("id_banke"))),
          unit(byUnit ? q.column(QStringLiteral("id_radnje")) : -1),
          value(q.column(QStringLiteral("vrednost"))) {}
    Group operator()(const Query& q) const {
        Group g;
        g.bank = q.asInt(bank);
        g.bankMissing = q.isNull(bank);
        if (unit >= 0) {
            g.unit = q.asInt(unit);
            g.unitMissing = q.isNull(unit);
        }
        g.value = q.asMoney(value);
        return g;
    }
    int bank, unit, value;
};

std::vector<Group> dueGroups(Query& q, const CreationInput& in) {
    // The groups come in the order of their keys, cheques without a bank
    // (or unit) first, and so do the numbers they get. The file groups in
    // that order anyway, so the order costs it nothing (the same plan, no
    // sort of its own); a server gives it only when asked.
    if (in.groupByBank) {
        q.add(QStringLiteral("select id_banke,sum(iznos) as vrednost from Cekovi C"));
        q.add(QStringLiteral("where realizovano=false and (d_dospeca>=:dod and "
                             "d_dospeca<=:ddo) and id_firme=:id_firme"));
        q.add(QStringLiteral("GROUP BY ID_BANKE"));
        q.add(QStringLiteral("ORDER BY ID_BANKE NULLS FIRST"));
    } else {
        q.add(QStringLiteral("select id_banke,id_radnje,sum(iznos) as vrednost from Cekovi C"));
        q.add(QStringLiteral("where realizovano=false and (d_dospeca>=:dod and "
                             "d_dospeca<=:ddo) and id_firme=:id_firme"));
        q.add(QStringLiteral("GROUP BY ID_BANKE,ID_RADNJE"));
        q.add(QStringLiteral("ORDER BY ID_BANKE NULLS FIRST,ID_RADNJE NULLS FIRST"));
    }
    q.bindInt(QStringLiteral("id_firme"), in.firm);
    q.bindDate(QStringLiteral("dod"), in.dueFrom);
    q.bindDate(QStringLiteral("ddo"), in.dueTo);
    // The groups are read completely before anything is written, so the
    // updates cannot disturb the reading.
    return readRecords<GroupReader>(q, 0, !in.groupByBank);
}

int nextNumber(Query& q, int firm) {
    q.bindInt(QStringLiteral("id_firme"), firm);
    q.open();
    const int number = q.isNull(QStringLiteral("broj")) ? 1 : q.asInt(QStringLiteral("broj")) + 1;
    q.close();
    return number;
}

// Inserts the specification and gives its new id.
int insertSpecification(Query& q, const CreationInput& in, const Group& g, int number) {
    q.bindInt(QStringLiteral("br"), number);
    q.bindInt(QStringLiteral("id_trasata"), g.bank);
    q.bindInt(QStringLiteral("id_firme"), in.firm);
    q.bindInt(QStringLiteral("id_prijemno"), in.receivingBank);
    q.bindDate(QStringLiteral("datum"), in.created);
    q.bindDate(QStringLiteral("dospece"), in.orderDue);
    q.bindMoney(QStringLiteral("vrednost"), g.value);
    q.open();
    const int id = q.asInt(0);
    q.close();
    return id;
}

void realiseGroup(Query& q, const CreationInput& in, const Group& g, int specId) {
    // The keys differ from group to group: the text is made anew.
    q.clear();
    q.add(QStringLiteral("UPDATE cekovi SET id_spec=:id_spec,realizovano=true,d_realizacije=:dr"));
    if (in.correctDueDate)
        q.add(QStringLiteral(",d_dospeca=:d_dospeca"));
    q.add(QStringLiteral("where realizovano=false and (d_dospeca >=:dod and d_dospeca <=:ddo)"));
    // A group of cheques without a bank or unit has a NULL key, which "=" never
    // matches: the cheques summed into the specification would stay unrealised.
    QString keys = QStringLiteral("and id_firme=:id_firme");
    keys += g.bankMissing ? QStringLiteral(" and id_banke is null")
                          : QStringLiteral(" and id_banke=:id_banke");
    if (!in.groupByBank)
        keys += g.unitMissing ? QStringLiteral(" and id_radnje is null")
                              : QStringLiteral(" and id_radnje=:id_radnje");
    q.add(keys);
    if (in.correctDueDate)
        q.bindDate(QStringLiteral("d_dospeca"), in.orderDue);
    if (!g.bankMissing)
        q.bindInt(QStringLiteral("id_banke"), g.bank);
    if (!in.groupByBank && !g.unitMissing)
        q.bindInt(QStringLiteral("id_radnje"), g.unit);
    q.bindInt(QStringLiteral("id_firme"), in.firm);
    q.bindInt(QStringLiteral("id_spec"), specId);
    q.bindDate(QStringLiteral("dr"), in.orderDue);
    q.bindDate(QStringLiteral("dod"), in.dueFrom);
    q.bindDate(QStringLiteral("ddo"), in.dueTo);
    q.exec();
}

} // namespace

LeftOut leftOutOfRun(Database& db, const CreationInput& in, const QDate& today, int days) {
    // The periods not ended begin with the earliest due date still in time.
    const QDate firstInTime = DepositRule{today, days}.endingDueFrom();
    Query q(db);
    q.add(QStringLiteral("select count(*) as broj,sum(iznos) as iznos from cekovi"));
    q.add(QStringLiteral("where realizovano=false and id_firme=:id_firme and (d_dospeca>=:rod "
                         "and d_dospeca<=:rdo)"));
    q.add(QStringLiteral("and not (d_dospeca>=:dod and d_dospeca<=:ddo)"));
    bindRange(q, in);
    q.bindDate(QStringLiteral("rod"), firstInTime);
    q.bindDate(QStringLiteral("rdo"), today);
    q.open();
    LeftOut out{q.asInt(QStringLiteral("broj")), q.asMoney(QStringLiteral("iznos"))};
    q.close();
    return out;
}

bool anyChequeDue(Database& db, const CreationInput& in) {
    Query q(db);
    q.add(QStringLiteral("select id from cekovi where ") + kDueInRange);
    q.add(QStringLiteral("limit 1"));
    bindRange(q, in);
    q.open();
    const bool found = !q.eof();
    q.close();
    return found;
}

std::vector<int> createSpecifications(Database& db, const CreationInput& in) {
    RunStatements q(db);
    // The numbers of the firm's specifications (highest + 1) and the sums are
    // read under the locks of the firm's specifications and of cheque saves
    // (on the file the write lock), so no other program numbers the same
    // specification or changes the cheques between reading them and marking
    // them realised.
    db.lockForUpdate(kNumbersLock, in.firm);
    db.lockForUpdate(ChequesStore::kSaveLock);
    const std::vector<Group> groups = dueGroups(q.groups, in);
    std::vector<int> created;
    if (groups.empty())
        return created;
    created.reserve(groups.size());
    if (in.keepDueDates)
        keepDueDates(q, in);
    for (const Group& g : groups) {
        const int number = nextNumber(q.number, in.firm);
        const int id = insertSpecification(q.insert, in, g, number);
        realiseGroup(q.realise, in, g, id);
        created.push_back(id);
    }
    // All groups or none: the one commit of the run.
    db.commitRetain();
    return created;
}

} // namespace specs
