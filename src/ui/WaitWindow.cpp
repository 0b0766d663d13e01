#include "WaitWindow.h"

#include "Glyphs.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>

WaitWindow::WaitWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("waitWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(320, 62);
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
    if (!up_)
        putUp();
}

void WaitWindow::closeWait() {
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
        repaint();
    }
}

void WaitWindow::takeDown() {
    if (!up_)
        return;
    up_ = false;
    hide();
    QApplication::restoreOverrideCursor();
}
