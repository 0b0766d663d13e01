// Sends a file's bytes to a printer as one raw job through the Windows
// spooler:  raw_job.exe PRINTER TITLE FILE
// Exit code 0 when the job was handed over; 1 with the system's message on
// standard error when the spooler refused it; 2 for wrong arguments.
#include "WinRawPrint.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: raw_job.exe PRINTER TITLE FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[3], std::ios::binary);
    if (!in) {
        std::fputs("cannot read the file\n", stderr);
        return 2;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    std::wstring error;
    if (!winspool::printRaw(argv[1], argv[2], bytes.data(), bytes.size(), error)) {
        std::fwprintf(stderr, L"%ls\n", error.c_str());
        return 1;
    }
    return 0;
}
