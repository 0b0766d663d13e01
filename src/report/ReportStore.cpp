/*
 * Builds the SQL of the printed documents and payment orders and leaves running it to the caller.
 * Each function that takes a Query follows the same path: restart() empties it, add() appends the
 * text line by line, and bindings, where the function sets them, come last. Related names, places
 * and accounts are read by scalar subqueries instead of joins, so a row stays in the result, with
 * null in that column, when the firm, bank or unit it points to is missing. Nothing is kept here
 * between calls; the caller's Query holds all the state.
 */
#include "ReportStore.h"

#include "Format.h"
#include "Query.h"

namespace report {

namespace {

// Has to run before the first add(), because add() appends: leftover lines of an earlier statement
// would end up in front of the new one.
void restart(Query& q) {
    q.close();
    q.clear();
}

// The head must end with the opening bracket, since just the closing one is added here. The ids go
// into the text itself, because one named parameter cannot stand for a list of values.
QString inList(const QString& head, const QList<int>& ids) {
    return head + fmt::idList(ids) + QStringLiteral(")");
}

// The selected specifications with their firm and banks; `count` adds the
// number of their cheques, BrojC.
void specificationRows(Query& q, const SpecSelection& s, bool count) {
    // The ids, the filters and the dates are joined with "and", so a selected specification drops
    // out when it fails a filter or lies outside the dates. Both end dates are included.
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
    // Stands before the last column because its text ends with a comma. Placed after pm_banka,
    // which has none, it would break the select list.
    if (count)
        q.add(QStringLiteral("(select COUNT(*) from cekovi where id_spec=S.ID) as BrojC,"));
    q.add(QStringLiteral("(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka"));
    q.add(inList(QStringLiteral("from specifikacije S where id in ("), s.ids));
    // The filter text opens with " and", so it can follow nothing but an existing where condition,
    // here the id list.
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

// Tests whether a filter has a value, not what the value is, so an id of 0 still filters. Firm 3
// and drawee 8 with no receiving bank give " and ID_FIRME=3 and ID_TRASATA=8".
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

void ReportStore::specifications(Query& q, const SpecSelection& s) {
    specificationRows(q, s, false);
}

void ReportStore::summarySpecifications(Query& q, const SpecSelection& s) {
    specificationRows(q, s, true);
}

// The parameter :id is left unbound here. It has to receive the master's specification id before
// the query is opened, and again for each further master row.
void ReportStore::specificationCheques(Query& q) {
    restart(q);
    q.add(QStringLiteral("select *,(select oznaka from radnje where id=CEK.id_radnje) as "
                         "OZNAKA from cekovi CEK where cek.id_spec=:id"));
}

void ReportStore::firm(Query& q, int firmId) {
    restart(q);
    q.add(QStringLiteral("select * from firme where id=:id"));
    q.bindInt(QStringLiteral("id"), firmId);
}

// No date range or register filter applies: the cheques of the given specifications all count. Of
// the columns in a grouped row, the unit's id, jedinica, oznaka, kol and vrednost describe the
// whole group; the other cheque columns do not.
void ReportStore::unitsOfSpecifications(Query& q, const QList<int>& specIds) {
    restart(q);
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,"));
    q.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,"));
    unitTotals(q);
    q.add(inList(QStringLiteral("from cekovi S where id_spec in ("), specIds));
    q.add(QStringLiteral("group by ID_RADNJE order by ID_RADNJE"));
}

// Ordering by unit keeps the cheques of one unit next to each other; within a unit no order is
// asked for. s.firm is not used here, so the firm does not narrow the list.
void ReportStore::chequeList(Query& q, const ChequeSelection& s) {
    restart(q);
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka"));
    q.add(inList(QStringLiteral("from cekovi S where id in ("), s.ids));
    q.add(QStringLiteral("and (d_prijema >=:dod and d_prijema<=:ddo)"));
    q.add(QStringLiteral("order by ID_RADNJE ASC"));
    q.bindDateTime(QStringLiteral("dod"), s.from);
    q.bindDateTime(QStringLiteral("ddo"), s.to);
}

// Uses the same id list and receipt dates as chequeList(), so that both cover the same cheques;
// change the two conditions together. The firm supplies just the naziv column, equal on each row,
// and does not filter.
void ReportStore::unitsOfCheques(Query& q, const ChequeSelection& s) {
    restart(q);
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from firme where ID=:id_fir) as naziv,"));
    q.add(QStringLiteral("(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,"));
    q.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,"));
    unitTotals(q);
    q.add(inList(QStringLiteral("from cekovi S where id in ("), s.ids));
    q.add(QStringLiteral("and (d_prijema >=:dod and d_prijema<=:ddo)"));
    q.add(QStringLiteral("group by ID_RADNJE order by ID_RADNJE"));
    // Without a firm the document does not run; -1 names no firm.
    q.bindInt(QStringLiteral("id_fir"), s.firm.value_or(-1));
    q.bindDateTime(QStringLiteral("dod"), s.from);
    q.bindDateTime(QStringLiteral("ddo"), s.to);
}

// Repeats the conditions, order and most columns of specificationRows() without sharing its code,
// so a change to the selection there has to be made here too. It adds oznaka and fadresa and has
// no cheque count.
void ReportStore::paymentOrders(Query& q, const SpecSelection& s) {
    restart(q);
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from firme where ID=S.ID_FIRME) as firma,"));
    // The mark of the firm's first business unit, whichever unit the
    // specification's cheques come from.
    q.add(QStringLiteral("(select oznaka from radnje where ID_firme=S.ID_FIRME) as oznaka,"));
    q.add(QStringLiteral("(select adresa from firme where ID=S.ID_FIRME) as fadresa,"));
    q.add(QStringLiteral("(select br_rn from firme where ID=S.ID_FIRME) as br_rn,"));
    q.add(QStringLiteral("(select mesto from firme where ID=S.ID_FIRME) as mesto,"));
    q.add(QStringLiteral("(select naziv from banke where ID=S.ID_TRASATA) as trasat,"));
    q.add(QStringLiteral("(select mesto from banke where ID=S.ID_TRASATA) as bmesto,"));
    q.add(QStringLiteral("(select br_rn from banke where ID=S.ID_TRASATA) as bbr_rn,"));
    q.add(QStringLiteral("(select mesto from banke where ID=S.ID_PRIJEMNO) as pm_mesto,"));
    q.add(QStringLiteral("(select br_rn from banke where ID=S.ID_PRIJEMNO) as pm_br_rn,"));
    q.add(QStringLiteral("(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka"));
    q.add(inList(QStringLiteral("from specifikacije S where id in ("), s.ids));
    const QString filter = filterText(s);
    if (!filter.isEmpty())
        q.add(filter);
    q.add(QStringLiteral("and (datum >=:dod and datum<=:ddo)"));
    q.add(QStringLiteral("order by ID"));
    q.bindDateTime(QStringLiteral("dod"), s.from);
    q.bindDateTime(QStringLiteral("ddo"), s.to);
}

} // namespace report
