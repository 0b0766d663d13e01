#include "WinRawPrint.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>

namespace winspool {
namespace {

// The system's text for an error code, without its trailing line end, and
// the code itself, which the text alone does not always make clear.
std::wstring systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring out;
    if (length > 0 && text != nullptr)
        out.assign(text, length);
    if (text != nullptr)
        LocalFree(text);
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' '))
        out.pop_back();
    const std::wstring number = L"(" + std::to_wstring(code) + L")";
    return out.empty() ? number : out + L" " + number;
}

// Closes the printer handle on every way out.
class PrinterHandle {
public:
    PrinterHandle() = default;
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;
    ~PrinterHandle() {
        if (handle != nullptr)
            ClosePrinter(handle);
    }
    HANDLE handle = nullptr;
};

} // namespace

bool printRaw(const std::wstring& printer, const std::wstring& title, const void* data,
              std::size_t size, std::wstring& error) {
    // The spooler's structures take non-const strings.
    std::wstring name = printer;
    std::wstring docName = title;
    std::wstring datatype = L"RAW";

    PrinterHandle h;
    if (!OpenPrinterW(name.data(), &h.handle, nullptr)) {
        error = systemMessage(GetLastError());
        h.handle = nullptr;
        return false;
    }

    DOC_INFO_1W doc{};
    doc.pDocName = docName.data();
    doc.pOutputFile = nullptr;
    doc.pDatatype = datatype.data();
    if (StartDocPrinterW(h.handle, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) {
        error = systemMessage(GetLastError());
        return false;
    }

    // From here on a failure deletes the job so that no part of it prints.
    auto fail = [&](DWORD code) {
        error = systemMessage(code);
        AbortPrinter(h.handle);
        return false;
    };
    if (!StartPagePrinter(h.handle))
        return fail(GetLastError());
    const auto* bytes = static_cast<const BYTE*>(data);
    std::size_t left = size;
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 20));
        DWORD written = 0;
        if (!WritePrinter(h.handle, const_cast<BYTE*>(bytes), chunk, &written))
            return fail(GetLastError());
        if (written == 0 || written > chunk)
            return fail(ERROR_WRITE_FAULT);
        bytes += written;
        left -= written;
    }
    if (!EndPagePrinter(h.handle))
        return fail(GetLastError());
    if (!EndDocPrinter(h.handle)) {
        error = systemMessage(GetLastError());
        return false;
    }
    return true;
}

} // namespace winspool
