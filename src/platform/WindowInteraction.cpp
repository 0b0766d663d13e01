/*
 * Shows the program's notices and questions as modal Qt boxes and dialogs and hands back the
 * user's answer. Each QtInteraction method first calls beforeWaiting(), then blocks in exec() or
 * getText() until the user is done. Except in inputBox and runDialog, a log line is written before
 * the box opens, so the entry is there while the user is still deciding; answers are not logged.
 * The Yes/No box and the save dialog come from free functions that build them without showing
 * them, so their settings can be examined without a modal loop.
 */
#include "WindowInteraction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcUi, "taliro.ui", QtInfoMsg)

namespace {

const QString kWarningTitle = QStringLiteral("Upozorenje");
const QString kInformationTitle = QStringLiteral("Informacija");

// Every box is also written to the log, so a support call (or a test driving
// the real program) can tell what the user was shown.
void logBox(const char* kind, const QString& title, const QString& text) {
    // noquote() keeps the strings free of quotation marks and escapes, so a line reads: warning |
    // Upozorenje | text.
    qCInfo(lcUi).noquote() << kind << "|" << title << "|" << text;
}

// The box is a child of `parent` and is also owned by the returned pointer, so it has to be let go
// before the parent is destroyed.
std::unique_ptr<QMessageBox> makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton def) {
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    // `def` has to be one of `buttons` to take effect.
    box->setDefaultButton(def);
    return box;
}

int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def) {
    // The temporary box lives until the end of this statement, so it is destroyed only after
    // exec() has returned the button.
    return makeBox(parent, icon, title, text, buttons, def)->exec();
}

} // namespace

std::unique_ptr<QMessageBox> makeYesNoQuestion(QWidget* parent, const QString& title,
                                               const QString& text,
                                               Interaction::Preselected preselected) {
    return makeBox(parent, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
                   preselected == Interaction::Preselected::No ? QMessageBox::No
                                                               : QMessageBox::Yes);
}

std::unique_ptr<QFileDialog> makeSaveFileDialog(QWidget* parent, const QString& title,
                                                const QString& suggestedPath,
                                                const QString& filter) {
    // As QFileDialog::getSaveFileName makes it: the suggested path gives the
    // folder and the preselected name.
    auto dialog = std::make_unique<QFileDialog>(parent, title, suggestedPath, filter);
    // A QFileDialog opens files unless told otherwise; in save mode it also asks before an
    // existing file is overwritten.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    return dialog;
}

void QtInteraction::message(const QString& text) {
    beforeWaiting();
    const QString title = QApplication::applicationName();
    logBox("message", title, text);
    showBox(parentWindow(), QMessageBox::NoIcon, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtInteraction::warning(const QString& text) {
    beforeWaiting();
    logBox("warning", kWarningTitle, text);
    showBox(parentWindow(), QMessageBox::Warning, kWarningTitle, text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void QtInteraction::error(const QString& title, const QString& text) {
    beforeWaiting();
    logBox("error", title, text);
    showBox(parentWindow(), QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtInteraction::information(const QString& text) {
    beforeWaiting();
    logBox("information", kInformationTitle, text);
    showBox(parentWindow(), QMessageBox::Information, kInformationTitle, text, QMessageBox::Ok,
            QMessageBox::Ok);
}

bool QtInteraction::askYesNo(const QString& title, const QString& text, Preselected preselected) {
    beforeWaiting();
    logBox("question", title, text);
    // Esc or closing the box counts as No, the only button with a rejecting role, whichever answer
    // was preselected.
    return makeYesNoQuestion(parentWindow(), title, text, preselected)->exec() == QMessageBox::Yes;
}

bool QtInteraction::askOkNo(const QString& title, const QString& text) {
    beforeWaiting();
    logBox("question", title, text);
    // As in askYesNo, Esc gives No and so false; Enter gives OK.
    return showBox(parentWindow(), QMessageBox::Warning, title, text,
                   QMessageBox::Ok | QMessageBox::No, QMessageBox::Ok) == QMessageBox::Ok;
}

std::optional<QString> QtInteraction::inputBox(const QString& title, const QString& prompt,
                                               const QString& initial) {
    beforeWaiting();
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal, initial, &ok);
    // `ok` tells Cancel from an empty entry: an empty text confirmed with OK comes back as an
    // empty string, not as nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtInteraction::askPassword(const QString& prompt) {
    beforeWaiting();
    // Only the prompt is logged, not what the user types.
    logBox("password", QStringLiteral("Lozinka"), prompt);
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), QStringLiteral("Lozinka"), prompt,
                                               QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

int QtInteraction::runDialog(QDialog& dialog) {
    beforeWaiting();
    // The dialog keeps the parent its maker gave it; parentWindow() is not applied here.
    return dialog.exec();
}

std::optional<QString> QtInteraction::askSaveFile(const QString& title,
                                                  const QString& suggestedPath,
                                                  const QString& filter) {
    beforeWaiting();
    logBox("save", title, suggestedPath);
    auto dialog = makeSaveFileDialog(parentWindow(), title, suggestedPath, filter);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    // value(0) gives an empty string for an empty list, where indexing would be out of range. The
    // check below turns that into nullopt, so a returned path is never empty.
    const QString path = dialog->selectedFiles().value(0);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool QtInteraction::continueAfterError(const QString& text) {
    beforeWaiting();
    logBox("error", QStringLiteral("Greška"), text);
    // Starts with no standard buttons, so the two added below are the only ways out.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Greška"), text, QMessageBox::NoButton,
                    parentWindow());
    box.setInformativeText(QStringLiteral(
        "Radnja je prekinuta; izmene koje još nisu bile sačuvane su poništene. Možete nastaviti "
        "rad ili završiti program."));
    QPushButton* goOn = box.addButton(QStringLiteral("Nastavi rad"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Završi program"), QMessageBox::RejectRole);
    box.setDefaultButton(goOn);
    box.exec();
    // Esc or closing the box presses the button with RejectRole, so it returns false just like
    // "Završi program", and ErrorBoundary::report() then ends the program. Enter goes on.
    return box.clickedButton() == goOn;
}
