// Start-up time of TALIRO APP on the demo database up to the first painted
// main window, against a minimal Qt Widgets window started the same way, in
// one run, alternating. Prints the medians and their ratio (target <= 1.4).
//
//   bench_startup [runs]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

#include "BenchMeasure.h"

namespace {

// Milliseconds from starting the process to the end of its first paint, as
// the program reports it ("first-paint <ns>" of the steady clock, which all
// processes share); work it does after that moment is not counted.
double runOnce(const QString& exe, const QString& workDir) {
    QProcess p;
    p.setWorkingDirectory(workDir);
    const qint64 start = bench::monotonicNs();
    p.start(exe, {QStringLiteral("--exit-after-paint")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s did not end cleanly\n", qPrintable(exe));
        std::exit(1);
    }
    for (const QByteArray& line : p.readAllStandardError().split('\n'))
        if (line.startsWith("first-paint "))
            return double(line.mid(12).toLongLong() - start) / 1e6;
    std::fprintf(stderr, "%s reported no first paint\n", qPrintable(exe));
    std::exit(1);
}
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
#ifdef Q_OS_WIN
    const char* screen = "Windows desktop";
#else
    const bool offscreen = qEnvironmentVariableIsEmpty("DISPLAY");
    if (offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const char* screen = offscreen ? "offscreen" : "X display";
#endif

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/taliro-bench-XXXXXX"));
    // The same file name (taliro.exe on Windows) in a folder of its own, which
    // is the program directory that holds baza.db.
    const QString exe =
        QDir(dir.path()).filePath(QFileInfo(QStringLiteral(TALIRO_EXECUTABLE)).fileName());
    QFile::copy(QStringLiteral(TALIRO_EXECUTABLE), exe);
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::copy(QStringLiteral(TALIRO_DEMO_DB), QDir(dir.path()).filePath(QStringLiteral("baza.db")));

    // One untimed start of each warms the file cache.
    runOnce(exe, dir.path());
    runOnce(QStringLiteral(MINIMAL_EXECUTABLE), dir.path());
    std::vector<double> program, baseline;
    for (int i = 0; i < runs; ++i) {
        baseline.push_back(runOnce(QStringLiteral(MINIMAL_EXECUTABLE), dir.path()));
        program.push_back(runOnce(exe, dir.path()));
    }
    const double p = median(program), b = median(baseline);
    std::printf("start-up to the first painted window (%s, %d runs, medians)\n", screen, runs);
    std::printf("  minimal Qt window: %8.1f ms\n", b);
    std::printf("  TALIRO APP (demo): %8.1f ms\n", p);
    std::printf("  ratio: %.2f (target <= 1.40)\n", p / b);
    return 0;
}
