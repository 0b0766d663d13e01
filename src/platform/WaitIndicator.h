#pragma once

// What the user sees while the program works for longer than a moment (a
// long list loads, a run writes): "MOLIMO PRIČEKAJTE..." and the hourglass.
// Calls may nest; the indication goes with the outermost close.
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void showWait() = 0;
    virtual void closeWait() = 0;
    // The program is about to wait for the user (a box, a question, a
    // dialog): an indication that stays on top of the windows goes until the
    // next showWait(), without ending the work that showed it.
    virtual void hideForUser() {}
};

// Shows the wait for the lifetime of the object, also when the work inside
// ends with an error.
class WaitScope {
public:
    explicit WaitScope(WaitIndicator& w) : w_(w) { w_.showWait(); }
    ~WaitScope() { w_.closeWait(); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    WaitIndicator& w_;
};
