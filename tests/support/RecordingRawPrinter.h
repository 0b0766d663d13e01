#pragma once

#include "RawPrinter.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Remembers every raw job instead of printing it. With failAtJob set, that
// job (counted from 1) and every later one is refused with failMessage.
class RecordingRawPrinter : public RawPrinter {
public:
    struct Job {
        QString printer;
        QString title;
        QByteArray bytes;
    };

    void printRaw(const QString& printer, const QString& title, const QByteArray& bytes) override {
        ++attempts;
        if (failAtJob > 0 && attempts >= failAtJob)
            throw RawPrintError(failMessage);
        jobs.append({printer, title, bytes});
    }

    QList<Job> jobs;
    int attempts = 0;
    int failAtJob = 0;
    QString failMessage = QStringLiteral("printer refused the job");
};
