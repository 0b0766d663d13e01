#pragma once

#include <QString>
#include <stdexcept>

// Raised by the data layer when the engine refuses a statement (or the file
// or the server cannot be used). Carries the message the user reads and the
// engine's result code. Where the program can say what went wrong in its own
// words (a server that cannot be reached, a lost connection, a file that is
// only for reading), the message is its own and the engine's text (in
// English, or in the system's language, which may be another script) is
// kept apart as the detail; otherwise the message is the engine's.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Engine,         // the engine refused the statement
        ConnectionLost, // the server went away; the transaction is gone
        CommitUnknown,  // the server went away while it was committing: the
                        // change may or may not be stored, and trying it
                        // again may store it twice
        Conflict,       // another user changes the same rows (lock wait,
                        // deadlock, serialization); trying again helps
        Unreachable,    // no connection to the server
        Password,       // the server wants a password: none was given, or
                        // the one given was refused
        ReadOnly,       // the register may be read but not changed (a file
                        // or folder protected from writing)
        Stopped,        // the user stopped a statement that waited for the
                        // server (ServerWait); nothing of it is committed
        Unprotected,    // the server does not give the protection the
                        // settings ask for (TLS, a certificate that
                        // verifies, a SCRAM login bound to the channel)
    };

    explicit DbError(const QString& message, int code = 0, Kind kind = Kind::Engine,
                     const QString& sqlState = {}, const QString& detail = {})
        : std::runtime_error(message.toStdString()), message_(message), code_(code), kind_(kind),
          sqlState_(sqlState), detail_(detail) {}
    const QString& message() const { return message_; }
    // The engine's own text behind a message of the program's; may be empty.
    const QString& detail() const { return detail_; }
    // What the user is shown: the message, then the detail as a part of
    // its own.
    QString userText() const {
        if (detail_.isEmpty())
            return message_;
        return message_ + QStringLiteral("\n\nDetalji: ") + detail_;
    }
    // SQLite's extended result code; 0 when the data layer itself refused,
    // and on a server.
    int code() const { return code_; }
    Kind kind() const { return kind_; }
    // The server's SQLSTATE (five characters); empty on baza.db.
    const QString& sqlState() const { return sqlState_; }
    // Another program holds the file locked for longer than the connection
    // waits (SQLITE_BUSY or SQLITE_LOCKED).
    bool isBusy() const { return (code_ & 0xff) == 5 || (code_ & 0xff) == 6; }
    bool isConflict() const { return kind_ == Kind::Conflict; }
    // Also when the connection went while committing.
    bool isConnectionLost() const {
        return kind_ == Kind::ConnectionLost || kind_ == Kind::CommitUnknown;
    }
    bool isCommitUnknown() const { return kind_ == Kind::CommitUnknown; }
    bool needsPassword() const { return kind_ == Kind::Password; }
    bool isUnreachable() const { return kind_ == Kind::Unreachable; }
    bool isUnprotected() const { return kind_ == Kind::Unprotected; }
    bool isStopped() const { return kind_ == Kind::Stopped; }
    bool isReadOnly() const { return kind_ == Kind::ReadOnly; }

private:
    QString message_;
    int code_;
    Kind kind_;
    QString sqlState_;
    QString detail_;
};
