#include "SpecDocumentsStore.h"

#include "Format.h"
#include "QueryDataSet.h"
#include "ReportTemplates.h"

namespace templates = report::templates;

namespace {

// Ends a statement over the selected specifications (alias S): the from
// clause with their ids, the filter's conditions and date range, in id
// order, with :dod and :ddo bound.
void addSelectedSpecifications(Query& q, const SpecSelection& s) {
    q.add(fmt::inList(QStringLiteral("from specifikacije S where id in ("), s.ids));
    const QString filter = s.filter.conditions();
    if (!filter.isEmpty())
        q.add(filter);
    q.add(QStringLiteral("and (datum >=:dod and datum<=:ddo)"));
    q.add(QStringLiteral("order by ID"));
    q.bindDateTime(QStringLiteral("dod"), s.filter.from);
    q.bindDateTime(QStringLiteral("ddo"), s.filter.to);
}

// The selected specifications with their firm and banks; `count` adds the
// number of their cheques, BrojC.
void specificationRows(Query& q, const SpecSelection& s, bool count) {
    q.clear();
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
    addSelectedSpecifications(q, s);
}

// The rows of `q` read now, as the dataset `name`.
report::DataSet& readNow(report::DocumentRows& rows, const QString& name, Query& q) {
    auto set = std::make_unique<report::QueryDataSet>(q);
    set->open();
    return rows.add(name, std::move(set));
}

// A payment order's record, from a row of the orders' dataset.
OrderRow orderRecord(const report::DataSet& orders) {
    const auto text = [&orders](const char* column) {
        return orders.value(QLatin1String(column)).toString();
    };
    OrderRow r;
    r.id = orders.value(QStringLiteral("id")).toInt();
    r.br = text("br");
    r.id_trasata = orders.value(QStringLiteral("id_trasata")).toInt();
    r.id_firme = orders.value(QStringLiteral("id_firme")).toInt();
    r.id_prijemno = orders.value(QStringLiteral("id_prijemno")).toInt();
    r.datum = orders.value(QStringLiteral("datum")).toDate();
    r.vrednost = Money::fromStored(orders.value(QStringLiteral("vrednost")).toDouble());
    r.dospece = orders.value(QStringLiteral("dospece")).toDate();
    r.firma = text("firma");
    r.oznaka = text("oznaka");
    r.fadresa = text("fadresa");
    r.br_rn = text("br_rn");
    r.mesto = text("mesto");
    r.trasat = text("trasat");
    r.bmesto = text("bmesto");
    r.bbr_rn = text("bbr_rn");
    r.pm_mesto = text("pm_mesto");
    r.pm_br_rn = text("pm_br_rn");
    r.pm_banka = text("pm_banka");
    return r;
}

} // namespace

SpecDocumentsStore::SpecDocumentsStore(Database& db)
    : specifications_(db), summary_(db), cheques_(db), firm_(db), units_(db), orders_(db) {
    firm_.add(QStringLiteral("select * from firme where id=:id"));
}

report::DocumentRows SpecDocumentsStore::specifications(const SpecSelection& s) {
    report::DocumentRows rows;
    specificationRows(specifications_, s, false);
    const report::DataSet& master = readNow(rows, templates::kSpecificationsData, specifications_);
    // The parameter id is the master's, the current specification's: set
    // anew, so no value the last document gave it stays. In the order of
    // entry on both engines (a server would give a cheque taken out and put
    // back last).
    cheques_.clear();
    cheques_.add(QStringLiteral("select *,(select oznaka from radnje where id=CEK.id_radnje) as "
                                "OZNAKA from cekovi CEK where cek.id_spec=:id"));
    cheques_.add(QStringLiteral("order by CEK.id"));
    auto cheques = std::make_unique<report::QueryDataSet>(cheques_);
    cheques->setMaster(&master);
    rows.add(templates::kChequesData, std::move(cheques));
    return rows;
}

report::DocumentRows SpecDocumentsStore::summarySpecifications(const SpecSelection& s) {
    report::DocumentRows rows;
    specificationRows(summary_, s, true);
    readNow(rows, templates::kSpecificationsData, summary_);
    return rows;
}

report::DocumentRows SpecDocumentsStore::firm(int firmId) {
    report::DocumentRows rows;
    firm_.bindInt(QStringLiteral("id"), firmId);
    readNow(rows, templates::kFirmData, firm_);
    return rows;
}

report::DocumentRows SpecDocumentsStore::unitsOfSpecifications(const QList<int>& specIds) {
    Query& q = units_;
    q.clear();
    // Only the grouped and summed columns: a server takes no other.
    q.add(QStringLiteral("select ID_RADNJE,"));
    q.add(QStringLiteral("(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,"));
    q.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,"));
    q.add(QStringLiteral("count(*) as kol,"));
    q.add(QStringLiteral("sum(iznos) as vrednost"));
    q.add(fmt::inList(QStringLiteral("from cekovi S where id_spec in ("), specIds));
    q.add(QStringLiteral("group by ID_RADNJE order by ID_RADNJE NULLS FIRST"));
    report::DocumentRows rows;
    readNow(rows, templates::kUnitsData, q);
    return rows;
}

SpecDocumentsStore::PaymentOrders SpecDocumentsStore::paymentOrders(const SpecSelection& s) {
    Query& q = orders_;
    q.clear();
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from firme where ID=S.ID_FIRME) as firma,"));
    // The mark of the firm's first business unit, whichever unit the
    // specification's cheques come from: the unit entered first, which the
    // file finds first through the index on the firm (or its scan of the
    // table) anyway; a server must be told, and refuses a subquery of
    // several rows.
    q.add(
        QStringLiteral("(select oznaka from radnje where ID_firme=S.ID_FIRME order by ID limit 1) "
                       "as oznaka,"));
    q.add(QStringLiteral("(select adresa from firme where ID=S.ID_FIRME) as fadresa,"));
    q.add(QStringLiteral("(select br_rn from firme where ID=S.ID_FIRME) as br_rn,"));
    q.add(QStringLiteral("(select mesto from firme where ID=S.ID_FIRME) as mesto,"));
    q.add(QStringLiteral("(select naziv from banke where ID=S.ID_TRASATA) as trasat,"));
    q.add(QStringLiteral("(select mesto from banke where ID=S.ID_TRASATA) as bmesto,"));
    q.add(QStringLiteral("(select br_rn from banke where ID=S.ID_TRASATA) as bbr_rn,"));
    q.add(QStringLiteral("(select mesto from banke where ID=S.ID_PRIJEMNO) as pm_mesto,"));
    q.add(QStringLiteral("(select br_rn from banke where ID=S.ID_PRIJEMNO) as pm_br_rn,"));
    q.add(QStringLiteral("(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka"));
    addSelectedSpecifications(q, s);
    PaymentOrders out;
    report::DataSet& orders = readNow(out.data, templates::kOrdersData, q);
    for (orders.first(); !orders.eof(); orders.next())
        out.records.push_back(orderRecord(orders));
    orders.first();
    return out;
}
