#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

// Raised when the print system refuses a raw job. Carries the print system's
// own message; the caller puts it under a sentence of its own.
class RawPrintError : public std::runtime_error {
public:
    explicit RawPrintError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Sends bytes to a printer unchanged, as one print job: what a matrix
// printer gets, its own control codes included.
class RawPrinter {
public:
    virtual ~RawPrinter() = default;
    // One job titled `title` on the printer named `printer`; throws
    // RawPrintError when the job cannot be handed over whole. A job that
    // fails once it exists is cancelled, so no part of it prints.
    virtual void printRaw(const QString& printer, const QString& title,
                          const QByteArray& bytes) = 0;
};

// The system's spooler: CUPS with the raw format, or the Windows spooler
// with the RAW datatype.
class SystemRawPrinter : public RawPrinter {
public:
    void printRaw(const QString& printer, const QString& title, const QByteArray& bytes) override;
};
