#include "SpecFilter.h"

#include "Format.h"
#include "Query.h"

QString SpecFilter::conditions() const {
    QString text;
    if (firm)
        text += QStringLiteral(" and ID_FIRME=") + QString::number(*firm);
    if (drawee)
        text += QStringLiteral(" and ID_TRASATA=") + QString::number(*drawee);
    if (receiving)
        text += QStringLiteral(" and ID_PRIJEMNO=") + QString::number(*receiving);
    return text;
}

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
