#include "ChequeListStore.h"

#include "Format.h"

namespace {

void restart(Query& q) {
    q.close();
    q.clear();
}

QString inList(const QString& head, const QList<int>& ids) {
    return head + fmt::idList(ids) + QStringLiteral(")");
}

} // namespace

void ChequeListStore::firm(int firmId) {
    restart(firm_);
    firm_.add(QStringLiteral("select * from firme where id=:id"));
    firm_.bindInt(QStringLiteral("id"), firmId);
}

void ChequeListStore::chequeList(const ChequeSelection& s) {
    Query& q = rows_;
    restart(q);
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka"));
    q.add(inList(QStringLiteral("from cekovi S where id in ("), s.ids));
    q.add(QStringLiteral("and (d_prijema >=:dod and d_prijema<=:ddo)"));
    q.add(QStringLiteral("order by ID_RADNJE ASC"));
    q.bindDateTime(QStringLiteral("dod"), s.filter.receivedFrom);
    q.bindDateTime(QStringLiteral("ddo"), s.filter.receivedTo);
}

void ChequeListStore::unitsOfCheques(const ChequeSelection& s) {
    Query& q = rows_;
    restart(q);
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from firme where ID=:id_fir) as naziv,"));
    q.add(QStringLiteral("(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,"));
    q.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,"));
    q.add(QStringLiteral("count(*) as kol,"));
    q.add(QStringLiteral("sum(iznos) as vrednost"));
    q.add(inList(QStringLiteral("from cekovi S where id in ("), s.ids));
    q.add(QStringLiteral("and (d_prijema >=:dod and d_prijema<=:ddo)"));
    q.add(QStringLiteral("group by ID_RADNJE order by ID_RADNJE"));
    // Without a firm the document does not run; -1 names no firm.
    q.bindInt(QStringLiteral("id_fir"), s.filter.firm.value_or(-1));
    q.bindDateTime(QStringLiteral("dod"), s.filter.receivedFrom);
    q.bindDateTime(QStringLiteral("ddo"), s.filter.receivedTo);
}
