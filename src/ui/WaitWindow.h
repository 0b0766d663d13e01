#pragma once

#include "ServerWait.h"
#include "WaitIndicator.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QDialog;
class QLabel;
class QPushButton;

// "MOLIMO PRIČEKAJTE..." shown while a list loads. Calls may nest (filling
// the filters also loads the list); the window goes away with the outermost
// close. While it is up the whole application shows the hourglass.
//
// It stays on top of every window, so it goes before the program waits for
// the user (a box, a question, a dialog, the preview: hideForUser()); a
// later showWait() of the same work puts it up again.
//
// It is also what the user sees when a statement waits for the server
// longer than a moment (ServerWait): a small modal window, over any dialog,
// that counts the seconds and offers "Prekini".
class WaitWindow : public QWidget, public ServerWait, public WaitIndicator {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* mainWindow = nullptr);
    ~WaitWindow() override;
    // The window it is centred on, and over which the server's wait is
    // shown; none: the screen. The run's wait exists before the main window
    // and outlives it.
    void setMainWindow(QWidget* mainWindow);
    void showWait() override;
    void closeWait() override;
    // Takes the window and the hourglass away until the next showWait(),
    // without ending the work that showed them.
    void hideForUser() override;
    int depth() const { return depth_; }
    // How often it has been put up (lets tests see that a load showed it).
    int timesShown() const { return shown_; }

    void waitStarted() override;
    bool stopAsked() override;
    void waitEnded() override;

private:
    void build();
    void putUp();
    void takeDown();

    QWidget* mainWindow_;
    bool built_ = false;
    bool up_ = false; // the hourglass (and the window, over a shown main window)
    int depth_ = 0;
    int shown_ = 0;

    // The server wait: its window, made when first needed (a child of the
    // main window, which may take it along when it goes).
    QPointer<QDialog> serverWait_;
    QLabel* serverWaitLabel_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QElapsedTimer serverWaited_;
    bool stopAsked_ = false;
    bool wasUp_ = false;
};
