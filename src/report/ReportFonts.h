#pragma once

#include <QFont>
#include <QString>

namespace report {

// Templates name font families ("DejaVu Sans"). A substitute set here is used
// instead of that family everywhere (measuring and drawing), e.g. Arial on
// Windows. Set it before prepare(). An empty substitute removes the entry.
void setFontSubstitute(const QString& family, const QString& substitute);

// The family that is measured and drawn for a template's family: its
// substitute, else the family itself when installed, else DejaVu Sans, Arial
// or Liberation Sans, else the system's general font.
QString resolveFontFamily(const QString& family);

} // namespace report
