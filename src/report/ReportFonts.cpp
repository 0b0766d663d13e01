/*
 * Picks the installed font family for a template's family name; the substitute table is one map
 * for the whole process, keyed in lower case so that lookups ignore case.
 */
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
    // A substitute that is not installed leads on to the fallbacks below, not back to the family
    // it replaces.
    const QString wanted = substitutes().value(family.toLower(), family);
    if (!wanted.isEmpty() && QFontDatabase::hasFamily(wanted))
        return wanted;
    // A family that has the Serbian letters, then whatever the system has.
    static const QString fallbacks[] = {QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"),
                                        QStringLiteral("Liberation Sans")};
    for (const QString& f : fallbacks)
        if (QFontDatabase::hasFamily(f))
            return f;
    // The reported name need not be a listed family, so it is checked too; it is returned
    // unchecked only when no family is listed.
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (QFontDatabase::hasFamily(general))
        return general;
    const QStringList all = QFontDatabase::families();
    return all.isEmpty() ? general : all.first();
}

} // namespace report
