#include "InUse.h"

#include "Query.h"

InUse countInUse(Query& q, int id) {
    q.bindInt(QStringLiteral("id"), id);
    q.open();
    const InUse use{q.asInt(QStringLiteral("cekovi")), q.asInt(QStringLiteral("specifikacije"))};
    q.close();
    return use;
}

QString deletionRefusal(const QString& what, const InUse& use) {
    return QStringLiteral("%1 nije moguće obrisati jer je u upotrebi (broj čekova: %2, broj "
                          "specifikacija: %3).")
        .arg(what)
        .arg(use.cheques)
        .arg(use.specifications);
}
