/*
 * Exceptions that escape event delivery are logged here, and SIGTERM and SIGINT become an ordinary
 * window close. The signal handler only writes a byte to a socket pair. A notifier on the other
 * end then wakes the event loop, where Qt calls are allowed again.
 */
#include "Application.h"
#include "Translation.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcUnhandled, "taliro.errors")

TaliroApplication::TaliroApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Before any window: every box and dialog of the toolkit speaks Serbian.
    installSerbianTranslation(*this);
}

bool TaliroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        qCCritical(lcUnhandled) << "a failure escaped its handler:" << e.what();
    } catch (...) {
        qCCritical(lcUnhandled) << "a failure escaped its handler";
    }
    // Reports the event as not handled; the event loop carries on.
    return false;
}

#ifdef Q_OS_UNIX
namespace {
int signalPipe[2] = {-1, -1};
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}
} // namespace

void TaliroApplication::closeOnTerminate(QWidget* window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
    QPointer<QWidget> target(window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [target, notifier] {
        char c;
        [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
        // One close per run: bytes from later signals stay unread.
        notifier->setEnabled(false);
        if (target)
            target->close();
    });
    // Installed last, so the handler finds an open socket pair and not the initial -1.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // System calls that support it resume after the signal instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}
#else
void TaliroApplication::closeOnTerminate(QWidget*) {}
#endif
