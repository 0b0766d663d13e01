/*
 * Builds the refusal text from the two counts in InUse and the caller's noun.
 */
#include "InUse.h"

QString deletionRefusal(const QString& what, const InUse& use) {
    return QStringLiteral("%1 nije moguće obrisati jer je u upotrebi (broj čekova: %2, broj "
                          "specifikacija: %3).")
        .arg(what)
        .arg(use.cheques)
        .arg(use.specifications);
}
