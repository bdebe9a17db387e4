/*
 * Reads the running program's path and derives a title from a path.
 */
#include "ui_win32/program_file.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace kestrow::ui_win32 {

std::string executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A full buffer means the path was cut, so the size doubles and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            return platform::narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

std::wstring application_title(const std::wstring& executable_path) {
    // Without a separator, npos + 1 is 0 and the whole string is kept.
    std::wstring name = executable_path.substr(executable_path.find_last_of(L"\\/:") + 1);
    name = name.substr(0, name.find(L'.'));
    if (name.size() > 1) CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return name;
}

}  // namespace kestrow::ui_win32
