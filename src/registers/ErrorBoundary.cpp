#include "ErrorBoundary.h"

#include "Database.h"
#include "DbError.h"
#include "Interaction.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcErrors, "taliro.errors", QtInfoMsg)

const QString ErrorBoundary::kBusyMessage =
    QStringLiteral("Baza je zauzeta (koristi je drugi program). Pokušajte ponovo.");

void ErrorBoundary::fail(const std::exception& e) noexcept {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) {
        if (db->isCommitUnknown()) {
            // Not "try again": the change may be stored already. The user
            // is told once the list shows what the register holds.
            try {
                db_.rollback();
            } catch (...) {
            }
            qCWarning(lcErrors).noquote() << db->userText();
            unknownOutcome_ = db->message();
            if (depth_ == 0)
                reloadAfterUnknownOutcome();
        } else if (db->isBusy())
            report(kBusyMessage, Severity::TryAgain);
        else if (db->isConflict() || db->isConnectionLost() || db->isUnreachable() ||
                 db->isUnprotected() || db->isStopped() || db->isReadOnly())
            report(db->userText(), Severity::TryAgain);
        else
            report(db->userText(), Severity::Fault);
    } else {
        report(QString::fromUtf8(e.what()), Severity::Fault);
    }
}

void ErrorBoundary::fail(const QString& message) noexcept {
    report(message, Severity::Fault);
}

void ErrorBoundary::report(const QString& message, Severity severity) noexcept {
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
        // A file locked by another program, another user changing the same
        // rows on the server, a server that went away, a register protected
        // from writing: no fault of this program. The user is told to try
        // again, and whatever is on the screen stays.
        if (severity == Severity::TryAgain)
            ui_.warning(message);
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

void ErrorBoundary::operationDone() noexcept {
    db_.releaseIdle();
    if (!unknownOutcome_.isEmpty())
        reloadAfterUnknownOutcome();
}

void ErrorBoundary::reloadAfterUnknownOutcome() noexcept {
    const QString message = std::exchange(unknownOutcome_, QString());
    bool reloaded = false;
    if (reload_) {
        // A failure to read (the server still down) is reported as any
        // other, after this.
        run([&] {
            reload_();
            reloaded = true;
        });
    }
    try {
        ui_.warning(message +
                    (reloaded ? QStringLiteral(" Lista je ponovo pročitana: proverite da li je "
                                               "izmena u njoj pre nego što je unesete ponovo.")
                              : QStringLiteral(" Kada se veza ponovo uspostavi, proverite u listi "
                                               "da li je izmena u njoj pre nego što je unesete "
                                               "ponovo.")));
    } catch (...) {
    }
}
