#include "StartupProbe.h"

#include <QEvent>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* w, QString file) : QObject(w), window_(w), file_(std::move(file)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == window_ && e->type() == QEvent::Paint && !done_) {
            done_ = true;
            // Let the paint finish, then act from the event loop.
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
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QString file_;
    bool done_ = false;
};
} // namespace

namespace StartupProbe {
void closeAfterFirstPaint(QWidget* window) { new FirstPaint(window, QString()); }
void screenshotThenClose(QWidget* window, const QString& file) { new FirstPaint(window, file); }
} // namespace StartupProbe
