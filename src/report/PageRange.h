#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace report {

// A page list as the user types it: "1-3", "2", "1,3,5-7", "4-" (to the
// end); blanks allowed, ";" as well as ",". Empty text means every page.
// Returns 0-based page indexes in the order given (a page named twice comes
// twice). A range is cut to the pages that exist; text that is not a page
// list, or an item that names no existing page, gives no result and a
// Serbian message in *error.
std::optional<QList<int>> parsePageRange(const QString& text, int pageCount, QString* error);

} // namespace report
