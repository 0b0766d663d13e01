/*
 * Puts a Qt message handler in front of the one already installed: each message is appended to the
 * open file, flushed at once and then passed on to the earlier handler, if any.
 */
#include "LogFile.h"

#include <QFile>
#include <QtGlobal>

namespace {

QFile* logFile = nullptr;
QtMessageHandler previous = nullptr;

void writeToLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (logFile) {
        logFile->write(qFormatLogMessage(type, context, message).toUtf8() + '\n');
        logFile->flush();
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

void installLogFile(const QString& path) {
    if (path.isEmpty() || logFile)
        return;
    auto* file = new QFile(path); // lives as long as the process
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qWarning("the log file %s cannot be opened: %s", qPrintable(path),
                 qPrintable(file->errorString()));
        delete file;
        return;
    }
    // Set before the handler is installed, so the first message it receives already reaches the
    // file.
    logFile = file;
    previous = qInstallMessageHandler(writeToLog);
}
