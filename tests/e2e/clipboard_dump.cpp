// Prints what a paste of the X clipboard as plain text would give, as UTF-8
// bytes, once the clipboard holds text (at most 10 seconds).
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (mime && mime->hasText()) {
            const QByteArray bytes = mime->text().toUtf8();
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
            return 0;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    return 1;
}
