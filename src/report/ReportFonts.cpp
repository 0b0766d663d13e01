#include "ReportFonts.h"

#include <QFontDatabase>
#include <QHash>

namespace report {

namespace {
QHash<QString, QString>& substitutes() {
    static QHash<QString, QString> map;
    return map;
}
} // namespace

void setFontSubstitute(const QString& family, const QString& substitute) {
    if (substitute.isEmpty())
        substitutes().remove(family.toLower());
    else
        substitutes().insert(family.toLower(), substitute);
}

QString resolveFontFamily(const QString& family) {
    const QString wanted = substitutes().value(family.toLower(), family);
    if (!wanted.isEmpty() && QFontDatabase::hasFamily(wanted))
        return wanted;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace report
