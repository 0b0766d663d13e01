#include "ChequeListStore.h"

#include "Format.h"
#include "QueryDataSet.h"
#include "ReportTemplates.h"

namespace {

// The rows of `q` read now, as the dataset `name`.
report::DocumentRows readNow(const QString& name, Query& q) {
    auto set = std::make_unique<report::QueryDataSet>(q);
    set->open();
    report::DocumentRows rows;
    rows.add(name, std::move(set));
    return rows;
}

} // namespace

ChequeListStore::ChequeListStore(Database& db) : firm_(db), cheques_(db), units_(db) {
    firm_.add(QStringLiteral("select * from firme where id=:id"));
}

report::DocumentRows ChequeListStore::firm(int firmId) {
    firm_.bindInt(QStringLiteral("id"), firmId);
    return readNow(report::templates::kFirmData, firm_);
}

report::DocumentRows ChequeListStore::chequeList(const ChequeSelection& s) {
    Query& q = cheques_;
    q.clear();
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka"));
    q.add(fmt::inList(QStringLiteral("from cekovi S where id in ("), s.ids));
    q.add(QStringLiteral("and (d_prijema >=:dod and d_prijema<=:ddo)"));
    // Cheques without a unit first, as the file sorts them, then by id.
    q.add(QStringLiteral("order by ID_RADNJE ASC NULLS FIRST,ID"));
    q.bindDateTime(QStringLiteral("dod"), s.filter.receivedFrom);
    q.bindDateTime(QStringLiteral("ddo"), s.filter.receivedTo);
    return readNow(report::templates::kChequesData, q);
}

report::DocumentRows ChequeListStore::unitsOfCheques(const ChequeSelection& s) {
    Query& q = units_;
    q.clear();
    // Only the grouped and summed columns: a server takes no other.
    q.add(QStringLiteral("select ID_RADNJE,"));
    q.add(QStringLiteral("(select naziv from firme where ID=:id_fir) as naziv,"));
    q.add(QStringLiteral("(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,"));
    q.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,"));
    q.add(QStringLiteral("count(*) as kol,"));
    q.add(QStringLiteral("sum(iznos) as vrednost"));
    q.add(fmt::inList(QStringLiteral("from cekovi S where id in ("), s.ids));
    q.add(QStringLiteral("and (d_prijema >=:dod and d_prijema<=:ddo)"));
    q.add(QStringLiteral("group by ID_RADNJE order by ID_RADNJE NULLS FIRST"));
    // Without a firm the document does not run; -1 names no firm.
    q.bindInt(QStringLiteral("id_fir"), s.filter.firm.value_or(-1));
    q.bindDateTime(QStringLiteral("dod"), s.filter.receivedFrom);
    q.bindDateTime(QStringLiteral("ddo"), s.filter.receivedTo);
    return readNow(report::templates::kUnitsData, q);
}
