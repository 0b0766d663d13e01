#pragma once

#include <QApplication>

class ErrorBoundary;

// The application object. A failure that slips past a handler's own guard is
// still caught here and handed to the error boundary instead of ending the
// program.
class TaliroApplication : public QApplication {
public:
    TaliroApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    void setBoundary(ErrorBoundary* boundary) { boundary_ = boundary; }

    // Closes `window` cleanly (settings written) when the process is asked to
    // stop with SIGTERM or SIGINT.
    static void closeOnTerminate(QWidget* window);

private:
    ErrorBoundary* boundary_ = nullptr;
};
