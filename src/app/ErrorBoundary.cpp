/*
 * Logs a failure, rolls back, then asks the user whether to go on. A refusal runs the quit action,
 * or exits with code 1 if none is set.
 */
#include "ErrorBoundary.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "platform/Interaction.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrors, "taliro.errors", QtInfoMsg)

QString ErrorBoundary::describe(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

void ErrorBoundary::fail(const QString& message) noexcept {
    qCWarning(lcErrors).noquote() << message;
    try {
        db_.rollback();
    } catch (...) {
    }
    // By now the nested failure is logged and its rollback tried; only the second question is
    // skipped.
    if (failing_)
        return; // a failure while the last one is being reported
    failing_ = true;
    bool goOn = true;
    try {
        goOn = ui_.continueAfterError(message);
    } catch (...) {
    }
    failing_ = false;
    if (!goOn) {
        if (quit_)
            quit_();
        else
            QCoreApplication::exit(1);
    }
}
