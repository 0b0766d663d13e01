/*
 * Looks each paper name up among Qt's standard sizes by display name or key; the first id that
 * matches wins, and an unknown name still takes its place in the list.
 */
#include "ListPrinters.h"

QList<QPageSize> ListPrinters::pageSizes(const QString& printer) const {
    QList<QPageSize> out;
    for (const QString& name : paperNames(printer)) {
        QPageSize size;
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            const auto pageId = QPageSize::PageSizeId(id);
            if (QPageSize::name(pageId) == name || QPageSize::key(pageId) == name) {
                size = QPageSize(pageId);
                break;
            }
        }
        out << size;
    }
    return out;
}
