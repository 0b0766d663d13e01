#include "TestMain.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <memory>

namespace testmain {
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace testmain

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("TALIRO APP"));
    QApplication app(argc, argv);
    // Tests state their own locale where it matters; the rest run under the
    // C locale's decimal point.
    QLocale::setDefault(QLocale::c());
    const QByteArray only = qgetenv("TALIRO_TEST_CLASS");
    int failed = 0;
    for (const auto& e : testmain::registry()) {
        if (!only.isEmpty() && only != e.name)
            continue;
        std::unique_ptr<QObject> t(e.make());
        failed += QTest::qExec(t.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
