#include "ReportPdf.h"

namespace report {

bool writePdf(const PreparedReport&, const QString&, const QList<int>&, QString* error) {
    if (error)
        *error = QStringLiteral("PDF još nije dostupan.");
    return false;
}

} // namespace report
