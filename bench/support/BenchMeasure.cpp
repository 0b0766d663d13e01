#include "BenchMeasure.h"

#include <algorithm>
#include <cstring>
#include <new>

#ifdef _WIN32
#include <vector>
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace bench {

#ifdef _WIN32

double threadCpuMs() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    auto ticks = [](const FILETIME& t) {
        return (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return double(ticks(kernel) + ticks(user)) / 1e4; // 100 ns units
}

// Every heap of the process: the C runtime's (which may be the process heap
// or one of its own, depending on the runtime) and those of the system's
// libraries, which barely move while a benchmark runs.
std::size_t heapInUse() {
    const DWORD count = GetProcessHeaps(0, nullptr);
    std::vector<HANDLE> heaps(count + 16);
    const DWORD got = GetProcessHeaps(DWORD(heaps.size()), heaps.data());
    std::size_t used = 0;
    for (DWORD i = 0; i < std::min<DWORD>(got, DWORD(heaps.size())); ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        entry.lpData = nullptr;
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                used += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return used;
}

long residentKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return long(counters.WorkingSetSize / 1024);
}

FreshMemory::FreshMemory(std::size_t bytes) : size_(bytes) {
    data_ = static_cast<char*>(VirtualAlloc(nullptr, std::max<std::size_t>(bytes, 1),
                                            MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!data_)
        throw std::bad_alloc();
}

FreshMemory::~FreshMemory() {
    VirtualFree(data_, 0, MEM_RELEASE);
}

#else

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// An anonymous mapping of its own: malloc could hand back pages an earlier
// run already touched.
FreshMemory::FreshMemory(std::size_t bytes) : size_(bytes) {
    void* p = mmap(nullptr, std::max<std::size_t>(bytes, 1), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(p);
}

FreshMemory::~FreshMemory() {
    munmap(data_, std::max<std::size_t>(size_, 1));
}

#endif

namespace {
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
// Keeps the writes: the compiler cannot tell that nobody reads them.
volatile char sink;
} // namespace

double fillFreshMs(std::size_t bytes) {
    const auto start = Clock::now();
    FreshMemory block(bytes);
    std::memset(block.data(), 'x', bytes);
    const double ms = msSince(start);
    sink = block.data()[bytes / 2];
    return ms;
}

double pageTouchUs(std::size_t bytes) {
    const std::size_t pages = std::max<std::size_t>(bytes / kPageBytes, 256);
    FreshMemory block(pages * kPageBytes);
    const auto start = Clock::now();
    for (std::size_t i = 0; i < pages; ++i)
        block.data()[i * kPageBytes] = char(i);
    const double ms = msSince(start);
    sink = block.data()[(pages / 2) * kPageBytes];
    return ms * 1e3 / double(pages);
}

} // namespace bench
