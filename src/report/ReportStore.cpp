#include "ReportStore.h"

#include "Format.h"
#include "Query.h"

namespace report {

namespace {

void restart(Query& q) {
    q.close();
    q.clear();
}

QString inList(const QString& head, const QList<int>& ids) {
    return head + fmt::idList(ids) + QStringLiteral(")");
}

// The selected specifications with their firm and banks; `count` adds the
// number of their cheques, BrojC.
void specificationRows(Query& q, const SpecSelection& s, bool count) {
    restart(q);
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from firme where ID=S.ID_FIRME) as firma,"));
    q.add(QStringLiteral("(select br_rn from firme where ID=S.ID_FIRME) as br_rn,"));
    q.add(QStringLiteral("(select mesto from firme where ID=S.ID_FIRME) as mesto,"));
    q.add(QStringLiteral("(select naziv from banke where ID=S.ID_TRASATA) as trasat,"));
    q.add(QStringLiteral("(select mesto from banke where ID=S.ID_TRASATA) as bmesto,"));
    q.add(QStringLiteral("(select br_rn from banke where ID=S.ID_TRASATA) as bbr_rn,"));
    q.add(QStringLiteral("(select mesto from banke where ID=S.ID_PRIJEMNO) as pm_mesto,"));
    q.add(QStringLiteral("(select br_rn from banke where ID=S.ID_PRIJEMNO) as pm_br_rn,"));
    if (count)
        q.add(QStringLiteral("(select COUNT(*) from cekovi where id_spec=S.ID) as BrojC,"));
    q.add(QStringLiteral("(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka"));
    q.add(inList(QStringLiteral("from specifikacije S where id in ("), s.ids));
    const QString filter = ReportStore::filterText(s);
    if (!filter.isEmpty())
        q.add(filter);
    q.add(QStringLiteral("and (datum >=:dod and datum<=:ddo)"));
    q.add(QStringLiteral("order by ID"));
    q.bindDateTime(QStringLiteral("dod"), s.from);
    q.bindDateTime(QStringLiteral("ddo"), s.to);
}

// The count and the total of a business unit's cheques.
void unitTotals(Query& q) {
    q.add(QStringLiteral("count(*) as kol,"));
    q.add(QStringLiteral("sum(iznos) as vrednost"));
}

} // namespace

QString ReportStore::filterText(const SpecSelection& s) {
    QString filter;
    if (s.firm)
        filter += QStringLiteral(" and ID_FIRME=") + QString::number(*s.firm);
    if (s.drawee)
        filter += QStringLiteral(" and ID_TRASATA=") + QString::number(*s.drawee);
    if (s.receivingBank)
        filter += QStringLiteral(" and ID_PRIJEMNO=") + QString::number(*s.receivingBank);
    return filter;
}

void ReportStore::specifications(Query& upitR, const SpecSelection& s) {
    specificationRows(upitR, s, false);
}

void ReportStore::summarySpecifications(Query& upitR, const SpecSelection& s) {
    specificationRows(upitR, s, true);
}

void ReportStore::specificationCheques(Query& upitR1) {
    restart(upitR1);
    upitR1.add(QStringLiteral("select *,(select oznaka from radnje where id=CEK.id_radnje) as "
                              "OZNAKA from cekovi CEK where cek.id_spec=:id"));
}

void ReportStore::firm(Query& upitR, int firmId) {
    restart(upitR);
    upitR.add(QStringLiteral("select * from firme where id=:id"));
    upitR.bindInt(QStringLiteral("id"), firmId);
}

void ReportStore::unitsOfSpecifications(Query& upitR1, const QList<int>& specIds) {
    restart(upitR1);
    upitR1.add(QStringLiteral("select *,"));
    upitR1.add(QStringLiteral("(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,"));
    upitR1.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,"));
    unitTotals(upitR1);
    upitR1.add(inList(QStringLiteral("from cekovi S where id_spec in ("), specIds));
    upitR1.add(QStringLiteral("group by ID_RADNJE order by ID_RADNJE"));
}

void ReportStore::chequeList(Query& upitR1, const ChequeSelection& s) {
    restart(upitR1);
    upitR1.add(QStringLiteral("select *,"));
    upitR1.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka"));
    upitR1.add(inList(QStringLiteral("from cekovi S where id in ("), s.ids));
    upitR1.add(QStringLiteral("and (d_prijema >=:dod and d_prijema<=:ddo)"));
    upitR1.add(QStringLiteral("order by ID_RADNJE ASC"));
    upitR1.bindDateTime(QStringLiteral("dod"), s.from);
    upitR1.bindDateTime(QStringLiteral("ddo"), s.to);
}

void ReportStore::unitsOfCheques(Query& upitR1, const ChequeSelection& s) {
    restart(upitR1);
    upitR1.add(QStringLiteral("select *,"));
    upitR1.add(QStringLiteral("(select naziv from firme where ID=:id_fir) as naziv,"));
    upitR1.add(QStringLiteral("(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,"));
    upitR1.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,"));
    unitTotals(upitR1);
    upitR1.add(inList(QStringLiteral("from cekovi S where id in ("), s.ids));
    upitR1.add(QStringLiteral("and (d_prijema >=:dod and d_prijema<=:ddo)"));
    upitR1.add(QStringLiteral("group by ID_RADNJE order by ID_RADNJE"));
    // Without a firm the document does not run; -1 names no firm.
    upitR1.bindInt(QStringLiteral("id_fir"), s.firm.value_or(-1));
    upitR1.bindDateTime(QStringLiteral("dod"), s.from);
    upitR1.bindDateTime(QStringLiteral("ddo"), s.to);
}

void ReportStore::paymentOrders(Query& upit, const SpecSelection& s) {
    restart(upit);
    upit.add(QStringLiteral("select *,"));
    upit.add(QStringLiteral("(select naziv from firme where ID=S.ID_FIRME) as firma,"));
    // The mark of the firm's first business unit, whichever unit the
    // specification's cheques come from.
    upit.add(QStringLiteral("(select oznaka from radnje where ID_firme=S.ID_FIRME) as oznaka,"));
    upit.add(QStringLiteral("(select adresa from firme where ID=S.ID_FIRME) as fadresa,"));
    upit.add(QStringLiteral("(select br_rn from firme where ID=S.ID_FIRME) as br_rn,"));
    upit.add(QStringLiteral("(select mesto from firme where ID=S.ID_FIRME) as mesto,"));
    upit.add(QStringLiteral("(select naziv from banke where ID=S.ID_TRASATA) as trasat,"));
    upit.add(QStringLiteral("(select mesto from banke where ID=S.ID_TRASATA) as bmesto,"));
    upit.add(QStringLiteral("(select br_rn from banke where ID=S.ID_TRASATA) as bbr_rn,"));
    upit.add(QStringLiteral("(select mesto from banke where ID=S.ID_PRIJEMNO) as pm_mesto,"));
    upit.add(QStringLiteral("(select br_rn from banke where ID=S.ID_PRIJEMNO) as pm_br_rn,"));
    upit.add(QStringLiteral("(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka"));
    upit.add(inList(QStringLiteral("from specifikacije S where id in ("), s.ids));
    const QString filter = filterText(s);
    if (!filter.isEmpty())
        upit.add(filter);
    upit.add(QStringLiteral("and (datum >=:dod and datum<=:ddo)"));
    upit.add(QStringLiteral("order by ID"));
    upit.bindDateTime(QStringLiteral("dod"), s.from);
    upit.bindDateTime(QStringLiteral("ddo"), s.to);
}

} // namespace report
