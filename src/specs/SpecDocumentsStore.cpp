#include "SpecDocumentsStore.h"

#include "Format.h"

namespace {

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

} // namespace

void SpecDocumentsStore::specifications(const SpecSelection& s) {
    specificationRows(rows_, s, false);
}

void SpecDocumentsStore::summarySpecifications(const SpecSelection& s) {
    specificationRows(rows_, s, true);
}

void SpecDocumentsStore::specificationCheques() {
    details_.clear();
    details_.add(QStringLiteral("select *,(select oznaka from radnje where id=CEK.id_radnje) as "
                                "OZNAKA from cekovi CEK where cek.id_spec=:id"));
    // In the order of entry, as the file reads them.
    details_.addOnServer(QStringLiteral("order by CEK.id"));
}

void SpecDocumentsStore::firm(int firmId) {
    rows_.clear();
    rows_.add(QStringLiteral("select * from firme where id=:id"));
    rows_.bindInt(QStringLiteral("id"), firmId);
}

void SpecDocumentsStore::unitsOfSpecifications(const QList<int>& specIds) {
    Query& q = details_;
    q.clear();
    // Only the grouped and summed columns: a server takes no other.
    q.add(QStringLiteral("select ID_RADNJE,"));
    q.add(QStringLiteral("(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,"));
    q.add(QStringLiteral("(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,"));
    q.add(QStringLiteral("count(*) as kol,"));
    q.add(QStringLiteral("sum(iznos) as vrednost"));
    q.add(fmt::inList(QStringLiteral("from cekovi S where id_spec in ("), specIds));
    q.add(QStringLiteral("group by ID_RADNJE order by ID_RADNJE NULLS FIRST"));
}
