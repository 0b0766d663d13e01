/*
 * Two kinds of waiting share this code, and both keep Qt's stack of override cursors balanced.
 * showWait() and closeWait() count nested loads in depth_, while up_ records whether the hourglass
 * is pushed, so hiding for the user leaves the count alone. A slow statement goes through
 * waitStarted(), repeated stopAsked() calls and waitEnded(), in that order. The modal dialog of
 * that wait replaces the hourglass, which returns afterwards if the work still needs it.
 */
#include "WaitWindow.h"

#include "Glyphs.h"

#include <QApplication>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// Escape and the window's close button stop the wait as "Prekini" does.
class ServerWaitDialog : public QDialog {
public:
    using QDialog::QDialog;
    std::function<void()> onStop;
    // The base reject() is not called, so the dialog stays open after a stop request until
    // waitEnded() hides it.
    void reject() override {
        if (onStop)
            onStop();
    }
};

// Rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
QString serverWaitText(qint64 ms) {
    return QStringLiteral("Server baze još nije odgovorio (%1 s).\n"
                          "Možete sačekati ili prekinuti radnju; prekinuta izmena se ne snima.")
        .arg((ms + 500) / 1000);
}

} // namespace

WaitWindow::WaitWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("waitWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(320, 62);
}

WaitWindow::~WaitWindow() {
    delete serverWait_.data();
}

void WaitWindow::setMainWindow(QWidget* mainWindow) {
    mainWindow_ = mainWindow;
    // The flags are passed again because setParent() with a parent alone would turn the dialog
    // into an embedded child.
    if (serverWait_)
        serverWait_->setParent(mainWindow, serverWait_->windowFlags());
}

// The label is made when the window is first needed.
void WaitWindow::build() {
    built_ = true;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    auto* label = new QLabel(QStringLiteral("MOLIMO PRIČEKAJTE..."), this);
    label->setObjectName(QStringLiteral("waitLabel"));
    label->setFont(namedFont(QStringLiteral("Segoe UI"), 20, true));
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setBlurRadius(4);
    shadow->setOffset(2, 2);
    label->setGraphicsEffect(shadow);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(label, 0, Qt::AlignCenter);
}

void WaitWindow::showWait() {
    if (depth_++ == 0)
        ++shown_;
    // Tested apart from the depth, so a nested call puts the window back after hideForUser().
    if (!up_)
        putUp();
}

void WaitWindow::closeWait() {
    // A close without a matching show is ignored; after two shows, the first close only lowers the
    // depth to 1.
    if (depth_ == 0 || --depth_ > 0)
        return;
    takeDown();
}

void WaitWindow::hideForUser() {
    takeDown();
}

void WaitWindow::putUp() {
    up_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (mainWindow_ && mainWindow_->isVisible()) {
        if (!built_)
            build();
        const QRect r = mainWindow_->frameGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
        show();
        // Paints at once, since a load that blocks the event loop would leave the window blank.
        repaint();
    }
}

void WaitWindow::takeDown() {
    // Without this test a second call would pop a cursor that putUp() had not pushed.
    if (!up_)
        return;
    up_ = false;
    hide();
    QApplication::restoreOverrideCursor();
}

void WaitWindow::waitStarted() {
    // Must be read before takeDown(), which clears up_.
    wasUp_ = up_;
    takeDown();
    stopAsked_ = false;
    serverWaited_.start();
    if (!serverWait_) {
        auto* dialog = new ServerWaitDialog(mainWindow_);
        dialog->setObjectName(QStringLiteral("serverWaitDialog"));
        dialog->setWindowTitle(QStringLiteral("TALIRO"));
        dialog->setWindowModality(Qt::ApplicationModal);
        // Only records the request; the caller learns of it from the result of stopAsked().
        dialog->onStop = [this] {
            stopAsked_ = true;
            stopButton_->setEnabled(false);
            serverWaitLabel_->setText(QStringLiteral("Radnja se prekida..."));
        };
        serverWaitLabel_ = new QLabel(dialog);
        serverWaitLabel_->setObjectName(QStringLiteral("serverWaitLabel"));
        stopButton_ = new QPushButton(QStringLiteral("Prekini"), dialog);
        stopButton_->setObjectName(QStringLiteral("stopWaitButton"));
        QObject::connect(stopButton_, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
        auto* lay = new QVBoxLayout(dialog);
        lay->addWidget(serverWaitLabel_);
        lay->addWidget(stopButton_, 0, Qt::AlignRight);
        serverWait_ = dialog;
    }
    // An earlier wait may have ended with the button disabled.
    stopButton_->setEnabled(true);
    serverWaitLabel_->setText(serverWaitText(kPatienceMs));
    // The hourglass would say that nothing can be clicked.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    serverWait_->show();
    serverWait_->raise();
}

bool WaitWindow::stopAsked() {
    if (!stopAsked_)
        serverWaitLabel_->setText(serverWaitText(kPatienceMs + serverWaited_.elapsed()));
    // Only the modal window takes the user's clicks and keys meanwhile.
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Read after the events ran, so a click handled in this very call is already reported.
    return stopAsked_;
}

void WaitWindow::waitEnded() {
    if (serverWait_)
        serverWait_->hide();
    // Pops the arrow before putUp() may push the hourglass again.
    QApplication::restoreOverrideCursor();
    if (wasUp_ && depth_ > 0)
        putUp();
    wasUp_ = false;
}
