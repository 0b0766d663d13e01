#pragma once

#include "PreparedReport.h"

#include <QList>
#include <QString>

namespace report {

// Writes the prepared pages named in `pages` (0-based; empty: every page) to
// a PDF through QPdfWriter. The text stays text (selectable, the Serbian
// letters intact). false with a Serbian message in *error when the file
// cannot be written or a page does not exist.
bool writePdf(const PreparedReport& report, const QString& path, const QList<int>& pages,
              QString* error);

} // namespace report
