#pragma once

// What the benchmarks measure besides wall time, on Linux and on Windows:
// the CPU time of a thread, the heap in use, the resident memory, and
// memory fresh from the system for the floor of a job whose output is large.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace bench {

// Nanoseconds of the steady clock (CLOCK_MONOTONIC on Linux, the performance
// counter on Windows): one clock for every process of the machine, so a time
// another process reports can be set against this one's.
inline std::int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// CPU time of the calling thread in milliseconds, the kernel's share (page
// faults) included: on a shared machine the time spent waiting for the
// processor is not the work's. Windows counts it in scheduler ticks.
double threadCpuMs();

// Bytes of the heap handed out and not yet freed, large blocks included.
std::size_t heapInUse();

// Memory of the process resident in RAM, in KiB (the working set on Windows).
long residentKiB();

// A block of memory fresh from the system, never touched before: what a job
// pays to write output of this size into new memory. Released on
// destruction.
class FreshMemory {
public:
    explicit FreshMemory(std::size_t bytes);
    ~FreshMemory();
    FreshMemory(const FreshMemory&) = delete;
    FreshMemory& operator=(const FreshMemory&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

constexpr std::size_t kPageBytes = 4096;

// Writes every byte of a fresh block of the given size, page after page, and
// returns the milliseconds it took, the allocation included and its release
// left out (as the text a job returns is still held when its time is taken).
double fillFreshMs(std::size_t bytes);

// Microseconds to touch one fresh 4 KiB page: a byte written in each page of
// a fresh block of the given size (at least 256 pages), the time divided by
// the pages.
double pageTouchUs(std::size_t bytes);

} // namespace bench
