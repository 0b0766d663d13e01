/*
 * Runs the built program as a process of its own and works it as a user would, sending keys and
 * finding windows through xdotool while following what the program writes to standard error.
 * Database and settings go into the program directory first, then start() launches the process,
 * and the waiting methods poll until a window, a focus change or a message box shows up. They give
 * up when the time is over or the process has ended. The growing log is shared by the waits for
 * focus and for boxes, so older lines stay visible to later calls.
 */
#include "ProgramRun.h"

#include "taliro_version.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {
// What a user's work leaves in the program directory; the rest is what the
// build made.
bool isUsersFile(const QString& name) {
    static const QStringList users = {QStringLiteral("baza.db"), QStringLiteral("Opcije.ini"),
                                      QStringLiteral("backup"), QStringLiteral("screenshot.png")};
    // The prefix takes in names such as baza.db-wal, but baza.db2 would count as built.
    return users.contains(name) || name.startsWith(QStringLiteral("baza.db-"));
}
} // namespace

// Members are initialised in the order of their declaration, and file() reads dir_, so temp_, dir_
// and executable_ must stay declared in that order.
ProgramRun::ProgramRun()
    : temp_(std::in_place, QDir::tempPath() + QStringLiteral("/taliro-e2e-XXXXXX")),
      dir_(temp_->path()), executable_(file(QStringLiteral("taliro"))) {
    // The program directory exactly as the build leaves it, without what
    // a run of the program may have added there.
    const QDir built(QStringLiteral(TALIRO_PROGRAM_DIR));
    for (const QFileInfo& entry : built.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (isUsersFile(entry.fileName()))
            continue;
        QFile::copy(entry.filePath(), file(entry.fileName()));
    }
    process_.setProcessChannelMode(QProcess::SeparateChannels);
}

// Works in the directory as it stands: nothing is copied, temp_ is not filled, and user files
// already there are used.
ProgramRun::ProgramRun(const QString& programDir, const QString& executable,
                       const QStringList& launcher)
    : dir_(programDir), executable_(file(executable)), launcher_(launcher) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
}

QStringList ProgramRun::builtFiles() {
    QStringList names;
    for (const QString& name : QDir(QStringLiteral(TALIRO_PROGRAM_DIR)).entryList(QDir::Files))
        if (!isUsersFile(name))
            names << name;
    return names;
}

ProgramRun::~ProgramRun() {
    // The process must be gone before the members, and with them a temporary directory, are
    // destroyed.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString ProgramRun::file(const QString& name) const {
    return QDir(dir_).filePath(name);
}

// QFile::copy() does not overwrite, so this returns false when baza.db is already there.
bool ProgramRun::installDatabase(const QString& source) {
    return QFile::copy(source, file(QStringLiteral("baza.db")));
}

bool ProgramRun::writeSettings(const QByteArray& ini) {
    QFile f(file(QStringLiteral("Opcije.ini")));
    return f.open(QIODevice::WriteOnly) && f.write(ini) == ini.size();
}

bool ProgramRun::start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("taliro.focus.debug=true"));
    // Applied last, so these can override the two values above. A null value removes the variable,
    // while an empty but not null one sets it to empty.
    for (auto it = extraEnvironment_.cbegin(); it != extraEnvironment_.cend(); ++it) {
        if (it.value().isNull())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    process_.setProcessEnvironment(env);
    // Started from elsewhere: the program must find its files beside itself.
    process_.setWorkingDirectory(QDir::tempPath());
    // A launcher of {"a", "b"} runs as: a b executable.
    if (launcher_.isEmpty())
        process_.start(executable_, {});
    else
        process_.start(launcher_.first(), launcher_.mid(1) + QStringList{executable_});
    return process_.waitForStarted(10000);
}

bool ProgramRun::xdotool(const QStringList& args, QString* out, int timeoutMs) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    // Output is handed over even when the exit code makes the result false; after a timeout it is
    // left untouched.
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString ProgramRun::waitForWindow(const QString& title, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // Two programs may show windows of the same name: only this one's
        // count (a program started through a launcher has another pid).
        QStringList args{"search", "--all", "--onlyvisible"};
        if (launcher_.isEmpty())
            args << "--pid" << QString::number(process_.processId());
        // xdotool takes the name as a regular expression, so the dots of a version number are
        // escaped. The match is not anchored: a longer title containing this one is found too.
        args << "--name" << QRegularExpression::escape(title);
        QString ids;
        if (xdotool(args, &ids) && !ids.isEmpty())
            return ids.split('\n').last();
        if (process_.state() == QProcess::NotRunning)
            return {};
        process_.waitForFinished(100); // also lets the output pipes drain
    }
    return {};
}

bool ProgramRun::waitForFocus(const QString& objectName, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    const QString wanted = QStringLiteral("focus: ") + objectName;
    while (t.elapsed() < timeoutMs) {
        const QString text = log();
        const int at = text.lastIndexOf(QStringLiteral("focus: "));
        // Only the newest focus line counts, so a control that had the focus earlier does not
        // match. While that line has no newline yet, the length is negative and mid() takes the
        // rest of the text.
        if (at >= 0 && text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at).trimmed() == wanted)
            return true;
        if (process_.state() == QProcess::NotRunning)
            return false;
        process_.waitForReadyRead(100);
    }
    return false;
}

// The caller passes in seen how many boxes with this text were logged before; with 1, only a
// second such box ends the wait.
QString ProgramRun::waitForBox(const QString& text, qsizetype seen, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // A box is logged as "kind | title | text"; the error that led to it
        // may stand in the log too, on a line of its own, and is not a box.
        const QString all = log();
        qsizetype boxes = 0;
        QString title;
        for (qsizetype at = all.indexOf(text); at >= 0; at = all.indexOf(text, at + 1)) {
            const qsizetype lineStart = all.lastIndexOf(QLatin1Char('\n'), at) + 1;
            // For "kind | title | text" the part before the text splits into kind, title and an
            // empty string, three parts; a plain error line gives fewer.
            const QStringList parts = all.mid(lineStart, at - lineStart).split(" | ");
            if (parts.size() >= 3) {
                ++boxes;
                title = parts[1];
            }
        }
        // The log line may come before the window is visible, so the search gets at least a second
        // even when the time is nearly used up.
        if (boxes > seen)
            return waitForWindow(title, int(qMax<qint64>(1000, timeoutMs - t.elapsed())));
        if (process_.state() == QProcess::NotRunning)
            return {};
        process_.waitForReadyRead(100);
    }
    return {};
}

QString ProgramRun::mainWindowAt(const QString& listName) {
    const QString main = waitForWindow(QStringLiteral("TALIRO APP - v." TALIRO_FILE_VERSION));
    if (main.isEmpty() || !focus(main) || !waitForFocus(listName))
        return {};
    return main;
}

QString ProgramRun::windowName(const QString& id) {
    QString name;
    xdotool({"getwindowname", id}, &name);
    return name;
}

bool ProgramRun::focus(const QString& id) {
    // Moving the focus away and back makes the toolkit deactivate the window
    // for a moment; leave it alone when it has the keyboard already.
    QString current;
    if (xdotool({"getwindowfocus"}, &current) && current == id)
        return true;
    return xdotool({"windowfocus", "--sync", id});
}

// Keys go to whichever window has the keyboard, so focus() comes first.
bool ProgramRun::keys(const QStringList& keys) {
    return xdotool(QStringList{"key", "--delay", "60"} + keys);
}

bool ProgramRun::type(const QString& text) {
    return xdotool({"type", "--delay", "40", text});
}

bool ProgramRun::terminate(int timeoutMs) {
    requestEnd();
    return waitForExit(timeoutMs);
}

// Returns at once, letting the caller act on the program while it closes and then call
// waitForExit().
void ProgramRun::requestEnd() {
    process_.terminate();
}

bool ProgramRun::waitForExit(int timeoutMs) {
    // waitForFinished() returns false for a process that has already ended, which would look like
    // a timeout.
    if (process_.state() == QProcess::NotRunning)
        return true;
    return process_.waitForFinished(timeoutMs);
}

QString ProgramRun::log() {
    // Reading empties the pipe, so each piece is kept in log_. The log file is read whole on every
    // call and must not be added to log_, or its lines would repeat.
    log_ += QString::fromUtf8(process_.readAllStandardError());
    if (logFile_.isEmpty())
        return log_;
    QFile file(logFile_);
    return log_ + (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
}
