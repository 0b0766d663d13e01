#include "PaymentOrderStatement.h"

#include "Query.h"

void paymentOrderStatement(Query& q, const SpecSelection& s) {
    q.clear();
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from firme where ID=S.ID_FIRME) as firma,"));
    // The mark of the firm's first business unit, whichever unit the
    // specification's cheques come from.
    // The file takes the first row of the index on the firm, the unit entered
    // first; a server refuses a subquery of several rows.
    q.add(
        QStringLiteral("(select oznaka from radnje where ID_firme=S.ID_FIRME) as oznaka,"),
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
}
