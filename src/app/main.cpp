/*
 * Starts the program, runs its main window and returns the exit code. The command line is read
 * first, then the platform services are made and handed to SessionRun, whose result the window
 * works on. The services are locals declared before the session, so they outlive it. Closing goes
 * the other way: the event loop returns, the window is destroyed, then the session is ended.
 */
#include "Application.h"
#include "Clock.h"
#include "FontWarmUp.h"
#include "LogFile.h"
#include "MainWindow.h"
#include "RawPrinter.h"
#include "ServerSettingsDialog.h"
#include "SessionRun.h"
#include "Shell.h"
#include "SystemPrinters.h"
#include "TaliroStyle.h"
#include "WaitWindow.h"
#include "WindowInteraction.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include "StartupProbe.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFocus, "taliro.focus", QtWarningMsg)

int main(int argc, char** argv) {
    FontWarmUp fonts;
    QCoreApplication::setApplicationName(QStringLiteral("TALIRO APP"));
    TaliroApplication app(argc, argv);
    installLogFile(qEnvironmentVariable("TALIRO_LOG"));
    QApplication::setStyle(new TaliroStyle);

    QCommandLineParser args;
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save a picture of the main window and end."),
                                  QStringLiteral("file"));
    QCommandLineOption exitAfterPaint(QStringLiteral("exit-after-paint"),
                                      QStringLiteral("End once the main window is painted."));
    args.addOptions({screenshot, exitAfterPaint});
    args.addHelpOption();
    // Ends the process itself on --help or an unknown option, so no session is started then.
    args.process(app);

    QtInteraction ui;
    SystemClock clock;
    SystemPrinters printers;
    SystemRawPrinter rawPrinter;
    DesktopShell shell;
    WaitWindow wait;
    const std::unique_ptr<SessionRun> run =
        SessionRun::start({ui, clock, printers, rawPrinter, shell, wait, wait,
                           QCoreApplication::applicationDirPath()},
                          ServerSettingsDialog::question(ui));
    // Without a session there is nothing to end, so this returns before a window is made.
    if (!run)
        return 1;
    // Declared outside the block, whose closing brace destroys the window while the session it was
    // given still exists.
    int result = 0;
    {
        fonts.wait();
        MainWindow window(*run, ui, wait);
        TaliroApplication::closeOnTerminate(&window);

        // A picture or a timing of the start runs without a user to answer.
        if (args.isSet(screenshot) || args.isSet(exitAfterPaint))
            window.setStartupNotices(false);
        // With both options given the picture is taken and the timing option is ignored.
        if (args.isSet(screenshot))
            StartupProbe::screenshotThenClose(&window, args.value(screenshot));
        else if (args.isSet(exitAfterPaint))
            StartupProbe::closeAfterFirstPaint(&window);

        // Which control has the keyboard, for tracing (taliro.focus.debug=true).
        QObject::connect(&app, &QApplication::focusChanged, &window, [](QWidget*, QWidget* now) {
            // now is null when no widget of the program has the focus; an empty name is logged
            // then.
            qCDebug(lcFocus).noquote() << "focus:" << (now ? now->objectName() : QString());
        });

        window.show();
        result = app.exec();
    }
    // The window is gone: the settings and the copy of the register.
    run->end();
    return result;
}
