#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// The real program: the build's program directory (the executable, the
// templates, help.pdf, as ./run.sh leaves it, without a user's files) copied
// into a folder of its own, and started on the X display the test runs
// under. Keys go to it through xdotool, as a user's would.
class ProgramRun {
public:
    ProgramRun();
    // A program directory used where it is (an unpacked package), the
    // executable started through `launcher` (e.g. {"wine64"}) when given.
    ProgramRun(const QString& programDir, const QString& executable,
               const QStringList& launcher = {});
    ~ProgramRun();

    // The files the build put into the program directory.
    static QStringList builtFiles();

    QString dir() const { return dir_; }
    // The program also logs into `path` (TALIRO_LOG, given to the program
    // as `asSeenByProgram`, e.g. a Wine drive path); log() includes it.
    void setLogFile(const QString& path, const QString& asSeenByProgram) {
        logFile_ = path;
        setEnvironment(QStringLiteral("TALIRO_LOG"), asSeenByProgram);
    }
    // Set for the program in addition to the test's own environment.
    void setEnvironment(const QString& name, const QString& value) {
        extraEnvironment_.insert(name, value);
    }
    QString file(const QString& name) const;
    bool installDatabase(const QString& source); // as baza.db
    // Opcije.ini with the given bytes.
    bool writeSettings(const QByteArray& ini);

    bool start();
    // The id of a visible window whose title contains `title`, or empty.
    QString waitForWindow(const QString& title, int timeoutMs = 20000);
    QString windowName(const QString& id);
    // The message box whose text holds `text`, once the log shows it more
    // than `seen` times: its window id (found by the title the log gives),
    // or empty when it does not come.
    QString waitForBox(const QString& text, qsizetype seen = 0, int timeoutMs = 20000);
    // The started program's main window, given the keyboard, once the list
    // `listName` has it: its id, or empty when either does not come.
    QString mainWindowAt(const QString& listName);
    // Gives `id` the keyboard and types or presses keys there.
    bool focus(const QString& id);
    // Waits until the control named `objectName` has the keyboard.
    bool waitForFocus(const QString& objectName, int timeoutMs = 10000);
    bool keys(const QStringList& keys);
    bool type(const QString& text);
    // Asks the program to end (SIGTERM, answered like closing the window).
    bool terminate(int timeoutMs = 20000);
    // The same request, without waiting for the end (a box may come first).
    void requestEnd();
    bool waitForExit(int timeoutMs = 20000);
    int exitCode() const { return process_.exitCode(); }
    // What the program logged; every message box is logged as it is shown.
    QString log();

private:
    bool xdotool(const QStringList& args, QString* out = nullptr, int timeoutMs = 20000);

    std::optional<QTemporaryDir> temp_;
    QString dir_;
    QString executable_;
    QStringList launcher_;
    QMap<QString, QString> extraEnvironment_;
    QString logFile_;
    QProcess process_;
    QString log_;
};
