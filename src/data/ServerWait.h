#pragma once

// What the program does while a statement waits for the server longer than
// a moment (a long run, a lock held by a stopped PC, a server that hangs):
// the window that says so and lets the user stop the wait. A statement that
// is stopped fails (DbError::isStopped()), and the operation with it, so
// nothing of it is committed.
class ServerWait {
public:
    virtual ~ServerWait() = default;
    // How long a statement runs before the window is shown.
    static constexpr int kPatienceMs = 3000;
    // Once a stop is asked, how long the server has to answer its cancel
    // request before the connection is dropped (a server that does not
    // answer at all cannot be stopped any other way).
    static constexpr int kCancelGraceMs = 5000;

    // The statement has waited kPatienceMs: show the window.
    virtual void waitStarted() = 0;
    // Called about ten times a second while it waits (the window is kept
    // alive here); true once the user asked to stop.
    virtual bool stopAsked() = 0;
    // The statement ended (answered, stopped or failed): take the window away.
    virtual void waitEnded() = 0;
};
