#pragma once

#include "ServerWait.h"
#include "WaitIndicator.h"

// The wait indication without a window: counts how often the wait was put
// up (the outermost showWait of nested ones), how often it gave way to the
// user and how often a statement waited for the server; it never asks a wait
// to stop.
class CountingWait : public WaitIndicator, public ServerWait {
public:
    void showWait() override {
        if (depth_++ == 0)
            ++shown_;
    }
    void closeWait() override { --depth_; }
    void hideForUser() override { ++hidden_; }
    int depth() const { return depth_; }
    int timesShown() const { return shown_; }
    int timesHiddenForUser() const { return hidden_; }

    void waitStarted() override { ++serverWaits_; }
    bool stopAsked() override { return false; }
    void waitEnded() override {}
    int serverWaits() const { return serverWaits_; }

private:
    int depth_ = 0;
    int shown_ = 0;
    int hidden_ = 0;
    int serverWaits_ = 0;
};
