#include "TestMain.h"

#include <QLocale>
#include <QTest>
#ifdef TALIRO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
// Tests of code without widgets run without them.
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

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
    TestApplication::setApplicationName(QStringLiteral("TALIRO APP"));
    TestApplication app(argc, argv);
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
