#include "InflowStore.h"

#include "Database.h"
#include "Money.h"

#include <QStringList>

namespace inflow {

namespace {

// The statement's lines for a filter. Each part sums one way of bringing
// money in; the series number is the first column. Both engines take the
// same text: the parts group by the columns of their own select list, and
// no order is needed, since every row is added into its period and stack.
QStringList groupsLines(const Filter& f) {
    QString conditions;
    if (f.firm)
        conditions += QStringLiteral(" and C.id_firme=") + QString::number(*f.firm);
    if (f.unit)
        conditions += QStringLiteral(" and C.id_radnje=") + QString::number(*f.unit);
    if (f.bank)
        conditions += QStringLiteral(" and C.id_banke=") + QString::number(*f.bank);
    static_assert(int(Series::Overdue) == 0 && int(Series::Deposited) == 1 &&
                  int(Series::Due) == 2);
    return {
        // Unrealised: due before today (whatever the range) in one bar, the
        // others by their due date within the range.
        QStringLiteral("select case when C.d_dospeca<:danas then 0 else 2 end as vrsta,"),
        QStringLiteral("case when C.d_dospeca<:danas then 0 else C.d_dospeca end as dan,"),
        QStringLiteral("C.id_firme as firma,C.id_banke as banka,C.id_radnje as jedinica,"),
        QStringLiteral("sum(C.iznos) as iznos,count(*) as broj"),
        QStringLiteral("from cekovi C"),
        QStringLiteral("where C.realizovano=false and (C.d_dospeca<:danas or "
                       "(C.d_dospeca>=:dod and C.d_dospeca<=:ddo))") +
            conditions,
        QStringLiteral("group by 1,2,3,4,5"),
        // Deposited: the cheques on specifications dated within the range.
        QStringLiteral("union all"),
        QStringLiteral("select 1,S.datum,C.id_firme,C.id_banke,C.id_radnje,sum(C.iznos),count(*)"),
        QStringLiteral("from specifikacije S join cekovi C on C.id_spec=S.id"),
        QStringLiteral("where C.realizovano=true and S.datum>=:dod and S.datum<=:ddo") + conditions,
        QStringLiteral("group by S.datum,C.id_firme,C.id_banke,C.id_radnje"),
    };
}

} // namespace

Store::Store(Database& db) : groups_(db), names_(db) {
    names_.add(QStringLiteral("select 0 as vrsta,id,naziv,'' as oznaka,0 as id_firme from banke"));
    names_.add(QStringLiteral("union all select 1,id,naziv,oznaka,id_firme from radnje"));
    names_.add(QStringLiteral("union all select 2,id,naziv,'',0 from firme"));
    groups_.setKeepPrepared(true);
    names_.setKeepPrepared(true);
}

QString Store::groupsText(const Filter& f) {
    return groupsLines(f).join(QLatin1Char('\n'));
}

std::vector<Group> Store::groups(const Filter& f, const QDate& today) {
    Query& q = groups_;
    q.clear();
    for (const QString& line : groupsLines(f))
        q.add(line);
    q.bindDate(QStringLiteral("danas"), today);
    q.bindDate(QStringLiteral("dod"), f.from);
    q.bindDate(QStringLiteral("ddo"), f.to);
    q.open();
    const int cSeries = q.column(QStringLiteral("vrsta"));
    const int cDay = q.column(QStringLiteral("dan"));
    const int cFirm = q.column(QStringLiteral("firma"));
    const int cBank = q.column(QStringLiteral("banka"));
    const int cUnit = q.column(QStringLiteral("jedinica"));
    const int cAmount = q.column(QStringLiteral("iznos"));
    const int cCount = q.column(QStringLiteral("broj"));
    std::vector<Group> out;
    for (; !q.eof(); q.next()) {
        Group& g = out.emplace_back();
        const int series = q.asInt(cSeries);
        g.series = series == int(Series::Overdue)     ? Series::Overdue
                   : series == int(Series::Deposited) ? Series::Deposited
                                                      : Series::Due;
        g.day = g.series == Series::Overdue ? 0 : q.asDate(cDay).toJulianDay();
        g.firm = q.asInt(cFirm);
        g.bank = q.asInt(cBank);
        g.unit = q.asInt(cUnit);
        // The one place a figure becomes whole para.
        g.para = Money::fromStored(q.asDouble(cAmount)).para();
        g.count = q.asInt(cCount);
    }
    q.close();
    return out;
}

Names Store::names() {
    Names n;
    Query& q = names_;
    q.open();
    const int cKind = q.column(QStringLiteral("vrsta"));
    const int cId = q.column(QStringLiteral("id"));
    const int cName = q.column(QStringLiteral("naziv"));
    const int cCode = q.column(QStringLiteral("oznaka"));
    const int cFirm = q.column(QStringLiteral("id_firme"));
    for (; !q.eof(); q.next()) {
        const qint32 id = q.asInt(cId);
        switch (q.asInt(cKind)) {
        case 0:
            n.banks.insert(id, q.asText(cName));
            break;
        case 1:
            n.units.insert(id, {q.asText(cName), q.asText(cCode), q.asInt(cFirm)});
            break;
        default:
            n.firms.insert(id, q.asText(cName));
            break;
        }
    }
    q.close();
    return n;
}

} // namespace inflow
