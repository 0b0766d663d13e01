#pragma once

#include <QString>
#include <stdexcept>

// Raised by the data layer when the engine refuses a statement (or the file
// cannot be used). Carries the engine's own message so the user sees what
// SQLite said.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
