#include "ErrorBoundary.h"

#include "Database.h"
#include "DbError.h"
#include "Interaction.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrors, "taliro.errors", QtInfoMsg)

const QString ErrorBoundary::kBusyMessage =
    QStringLiteral("Baza je zauzeta (koristi je drugi program). Pokušajte ponovo.");

void ErrorBoundary::fail(const std::exception& e) noexcept {
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        report(db->message(), db->isBusy());
    else
        report(QString::fromUtf8(e.what()), false);
}

void ErrorBoundary::fail(const QString& message) noexcept { report(message, false); }

void ErrorBoundary::report(const QString& message, bool busy) noexcept {
    qCWarning(lcErrors).noquote() << message;
    try {
        db_.rollback();
    } catch (...) {
    }
    if (failing_)
        return; // a failure while the last one is being reported
    failing_ = true;
    bool goOn = true;
    try {
        // A file locked by another program is no fault of this one: the
        // user is told to try again, and whatever is on the screen stays.
        if (busy)
            ui_.warning(kBusyMessage);
        else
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

void ErrorBoundary::operationDone() noexcept { db_.releaseIdle(); }
