// The baseline of the start-up benchmark: an empty widget window of the main
// window's size that ends after its first paint, as `taliro --exit-after-paint`.
#include "StartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("minimal"));
    w.resize(840, 600);
    StartupProbe::closeAfterFirstPaint(&w);
    w.show();
    return app.exec();
}
