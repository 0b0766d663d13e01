/*
 * Joins the chosen ids into conditions, each opening with "and", so the text fits only after a
 * where condition.
 */
#include "SpecFilter.h"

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
