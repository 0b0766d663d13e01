#pragma once

// Raw print jobs through the Windows spooler, in plain C++ without the
// toolkit, so that the function can be built and tried on its own.

#include <cstddef>
#include <string>

namespace winspool {

// Sends `size` bytes unchanged to the printer as one job of the RAW
// datatype titled `title`. On failure returns false and puts the system's
// message into `error`; a job that was begun is deleted, not left half-sent.
bool printRaw(const std::wstring& printer, const std::wstring& title, const void* data,
              std::size_t size, std::wstring& error);

} // namespace winspool
