/*
 * Loads the Serbian texts from a built-in resource and installs them application-wide, or logs a
 * warning and returns null.
 */
#include "Translation.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslation, "taliro.translation")

QTranslator* installSerbianTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    const QString path = QStringLiteral(":/translations/qt_sr_Latn.qm");
    if (!translator->load(path) || !QCoreApplication::installTranslator(translator)) {
        qCWarning(lcTranslation) << "the Serbian wording of Qt's texts could not be loaded from"
                                 << path;
        // Deletion also removes it from app's children, so no second delete follows.
        delete translator;
        return nullptr;
    }
    return translator;
}
