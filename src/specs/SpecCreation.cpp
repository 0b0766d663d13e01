#include "SpecCreation.h"

#include "Database.h"
#include "Query.h"

namespace specs {
namespace {

struct Group {
    qint32 bank = 0;
    qint32 unit = 0;
    bool bankMissing = false; // a NULL key: compared with "is null" below
    bool unitMissing = false;
    double value = 0;
};

std::vector<Group> dueGroups(Query& upit, const CreationInput& in) {
    upit.close();
    upit.clear();
    if (in.groupByBank) {
        upit.add(QStringLiteral("select id_banke,sum(iznos) as vrednost from Cekovi C"));
        upit.add(QStringLiteral("where realizovano=false and (d_dospeca>=:dod and "
                                "d_dospeca<=:ddo) and id_firme=:id_firme"));
        upit.add(QStringLiteral("GROUP BY ID_BANKE"));
    } else {
        upit.add(QStringLiteral("select id_banke,id_radnje,sum(iznos) as vrednost from Cekovi C"));
        upit.add(QStringLiteral("where realizovano=false and (d_dospeca>=:dod and "
                                "d_dospeca<=:ddo) and id_firme=:id_firme"));
        upit.add(QStringLiteral("GROUP BY ID_BANKE,ID_RADNJE"));
    }
    upit.bindInt(QStringLiteral("id_firme"), in.firm);
    upit.bindDate(QStringLiteral("dod"), in.dueFrom);
    upit.bindDate(QStringLiteral("ddo"), in.dueTo);
    upit.open();
    // The groups are read completely before anything is written, so the
    // updates cannot disturb the reading.
    std::vector<Group> groups;
    const int bank = upit.column(QStringLiteral("id_banke"));
    const int unit = in.groupByBank ? -1 : upit.column(QStringLiteral("id_radnje"));
    const int value = upit.column(QStringLiteral("vrednost"));
    while (!upit.eof()) {
        Group g;
        g.bank = upit.asInt(bank);
        g.bankMissing = upit.isNull(bank);
        if (unit >= 0) {
            g.unit = upit.asInt(unit);
            g.unitMissing = upit.isNull(unit);
        }
        g.value = upit.asDouble(value);
        groups.push_back(g);
        upit.next();
    }
    upit.close();
    return groups;
}

int nextNumber(Query& upit1, int firm) {
    upit1.close();
    upit1.clear();
    upit1.add(QStringLiteral("select MAX(br) as broj from specifikacije where id_firme=:id_firme"));
    upit1.bindInt(QStringLiteral("id_firme"), firm);
    upit1.open();
    const int number =
        upit1.isNull(QStringLiteral("broj")) ? 1 : upit1.asInt(QStringLiteral("broj")) + 1;
    upit1.close();
    return number;
}

void insertSpecification(Query& upit1, const CreationInput& in, const Group& g, int number) {
    upit1.close();
    upit1.clear();
    upit1.add(QStringLiteral(
        "INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,vrednost,dospece)"));
    upit1.add(QStringLiteral(
        "VALUES (:br,:id_trasata,:id_firme,:id_prijemno,:datum,:vrednost,:dospece)"));
    upit1.bindInt(QStringLiteral("br"), number);
    upit1.bindInt(QStringLiteral("id_trasata"), g.bank);
    upit1.bindInt(QStringLiteral("id_firme"), in.firm);
    upit1.bindInt(QStringLiteral("id_prijemno"), in.receivingBank);
    upit1.bindDate(QStringLiteral("datum"), in.created);
    upit1.bindDate(QStringLiteral("dospece"), in.orderDue);
    upit1.bindDouble(QStringLiteral("vrednost"), g.value);
    upit1.exec();
}

int newestSpecificationId(Query& upit1) {
    upit1.close();
    upit1.clear();
    upit1.add(QStringLiteral("select MAX(id) as broj from specifikacije"));
    upit1.open();
    const int id = upit1.asInt(QStringLiteral("broj"));
    upit1.close();
    return id;
}

void realiseGroup(Query& upit1, const CreationInput& in, const Group& g, int specId) {
    upit1.close();
    upit1.clear();
    upit1.add(
        QStringLiteral("UPDATE cekovi SET id_spec=:id_spec,realizovano=true,d_realizacije=:dr"));
    if (in.correctDueDate)
        upit1.add(QStringLiteral(",d_dospeca=:d_dospeca"));
    upit1.add(
        QStringLiteral("where realizovano=false and (d_dospeca >=:dod and d_dospeca <=:ddo)"));
    // A group of cheques without a bank or unit has a NULL key, which "=" never
    // matches: the cheques summed into the specification would stay unrealised.
    QString keys = QStringLiteral("and id_firme=:id_firme");
    keys += g.bankMissing ? QStringLiteral(" and id_banke is null")
                          : QStringLiteral(" and id_banke=:id_banke");
    if (!in.groupByBank)
        keys += g.unitMissing ? QStringLiteral(" and id_radnje is null")
                              : QStringLiteral(" and id_radnje=:id_radnje");
    upit1.add(keys);
    if (in.correctDueDate)
        upit1.bindDate(QStringLiteral("d_dospeca"), in.orderDue);
    if (!g.bankMissing)
        upit1.bindInt(QStringLiteral("id_banke"), g.bank);
    if (!in.groupByBank && !g.unitMissing)
        upit1.bindInt(QStringLiteral("id_radnje"), g.unit);
    upit1.bindInt(QStringLiteral("id_firme"), in.firm);
    upit1.bindInt(QStringLiteral("id_spec"), specId);
    upit1.bindDate(QStringLiteral("dr"), in.orderDue);
    upit1.bindDate(QStringLiteral("dod"), in.dueFrom);
    upit1.bindDate(QStringLiteral("ddo"), in.dueTo);
    upit1.exec();
}

} // namespace

std::vector<int> createSpecifications(Database& db, Query& upit, Query& upit1,
                                      const CreationInput& in) {
    // The sums are read under the write lock, so no other program can
    // change the cheques between reading them and marking them realised.
    db.beginWrite();
    const std::vector<Group> groups = dueGroups(upit, in);
    std::vector<int> created;
    if (groups.empty())
        return created;
    created.reserve(groups.size());
    for (const Group& g : groups) {
        const int number = nextNumber(upit1, in.firm);
        insertSpecification(upit1, in, g, number);
        const int id = newestSpecificationId(upit1);
        realiseGroup(upit1, in, g, id);
        created.push_back(id);
    }
    // All groups or none: the one commit of the run.
    db.commitRetain();
    return created;
}

} // namespace specs
