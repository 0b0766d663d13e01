#pragma once

#include <thread>

// Reads the system's font configuration in the background from the first
// moment of the program, while the toolkit loads and connects to the
// display: the first window with text then finds it read instead of waiting
// for it. On Linux that is fontconfig's configuration files and caches, some
// ten milliseconds; elsewhere there is nothing to read ahead.
class FontWarmUp {
public:
    FontWarmUp();
    // Waits for the reading, if it is still going on.
    ~FontWarmUp() { wait(); }
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Before the first text is measured: the toolkit then reads nothing
    // twice.
    void wait();

private:
    std::thread reading_;
};
