#include "TestMain.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace testmain {
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace testmain

int main(int argc, char** argv) {
    // An exception that escapes a test function is reported by QtTest and
    // thrown on; end the process at once instead of letting abort() reach
    // the crash handler, which can report the signal without end.
    std::set_terminate([] {
        std::fputs("test ended by an uncaught exception\n", stderr);
        std::_Exit(3);
    });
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
