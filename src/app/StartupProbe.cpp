#include "StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr QEvent::Type kPainted = QEvent::Type(QEvent::User + 17);

// Watches the window's first paint. The moment after it (the whole window is
// painted and handed to the screen when the event that painted it returns) is
// reported as "first-paint <ns>" on standard error, in nanoseconds of the
// steady clock (CLOCK_MONOTONIC on Linux, the performance counter on
// Windows), which the process that started this one reads too; or the window
// is saved as a picture. Then it is closed.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* w, QString file) : QObject(w), window_(w), file_(std::move(file)) {
        w->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == window_ && e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Ahead of anything already queued for after the paint.
            QCoreApplication::postEvent(this, new QEvent(kPainted), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent* e) override {
        if (e->type() != kPainted)
            return QObject::event(e);
        if (file_.isEmpty()) { // the start-up timing reads this
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::fprintf(stderr, "first-paint %lld\n",
                         static_cast<long long>(
                             std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stderr);
        }
        QTimer::singleShot(file_.isEmpty() ? 0 : 300, window_, [w = window_, f = file_] {
            if (!w)
                return;
            if (!f.isEmpty()) {
                const bool ok = w->grab().save(f);
                std::fprintf(stderr, "%s %s\n", ok ? "screenshot:" : "screenshot failed:",
                             qPrintable(f));
            }
            w->close();
        });
        return true;
    }

private:
    QPointer<QWidget> window_;
    QString file_;
    bool seen_ = false;
};

} // namespace

namespace StartupProbe {
void closeAfterFirstPaint(QWidget* window) { new FirstPaint(window, QString()); }
void screenshotThenClose(QWidget* window, const QString& file) { new FirstPaint(window, file); }
} // namespace StartupProbe
