#pragma once

#include <QString>
#include <stdexcept>

// Raised by the data layer when the engine refuses a statement (or the file
// cannot be used). Carries the engine's own message so the user sees what
// SQLite said, and its result code.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code) {}
    const QString& message() const { return message_; }
    // The engine's extended result code; 0 when the data layer itself refused.
    int code() const { return code_; }
    // Another program holds the file locked for longer than the connection
    // waits (SQLITE_BUSY or SQLITE_LOCKED).
    bool isBusy() const { return (code_ & 0xff) == 5 || (code_ & 0xff) == 6; }

private:
    QString message_;
    int code_;
};
