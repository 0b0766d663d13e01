// What a Windows shortcut (.lnk) points at, read by the Windows shell itself
// (IShellLink), as Explorer and the Start menu read it. Prints three lines
// in UTF-8: the target (from the shortcut's item list, which the shell
// starts; its plain path may be in the ANSI code page, which has no "Č"),
// the working folder and the icon ("file,index").
//
//   shortcut_target.exe FILE.lnk
// Exits with 1 when the file cannot be read as a shortcut.

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

// Raw bytes, so that no console code page changes them.
void print(const std::wstring& line) {
    const std::string bytes = utf8(line) + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &written,
              nullptr);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        print(L"usage: shortcut_target.exe FILE.lnk");
        return 2;
    }
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return 1;
    IPersistFile* file = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
        FAILED(file->Load(argv[1], STGM_READ)))
        return 1;
    wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {}, icon[MAX_PATH] = {};
    int index = 0;
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(link->GetIDList(&items)) || !items || !SHGetPathFromIDListW(items, target))
        return 1;
    CoTaskMemFree(items);
    if (FAILED(link->GetWorkingDirectory(folder, MAX_PATH)) ||
        FAILED(link->GetIconLocation(icon, MAX_PATH, &index)))
        return 1;
    print(target);
    print(folder);
    print(std::wstring(icon) + L"," + std::to_wstring(index));
    file->Release();
    link->Release();
    CoUninitialize();
    return 0;
}
