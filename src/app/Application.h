#pragma once

#include <QApplication>

// The application object. It installs the program's Serbian wording of the
// toolkit's texts (Translation.h) as it starts. Every handler catches its own
// failures through the error boundary; should one slip past it all the same,
// it is logged here as a last resort, never shown.
class TaliroApplication : public QApplication {
public:
    TaliroApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Closes `window` cleanly (settings written) when the process is asked to
    // stop with SIGTERM or SIGINT.
    static void closeOnTerminate(QWidget* window);
};
