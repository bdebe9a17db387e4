/*
 * Converts between UTF-8 and UTF-16 and prepares paths for the wide file functions. widen() and
 * narrow() call the system twice, for the length and then for the text. win32_path() builds on
 * widen() and adds the long-path prefix only when the full path needs it.
 */
#include "platform/wide_text.h"

#include <windows.h>

namespace kestrow::platform {

std::wstring widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring win32_path(std::string_view path) {
    const std::wstring given = widen(path);
    // The prefix switches off the system's own path parsing, so such a path is passed on
    // unchanged.
    if (given.empty() || given.starts_with(L"\\\\?\\")) return given;
    std::wstring full(MAX_PATH, L'\0');
    DWORD length =
        GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // When the buffer is too small, the call returns the size needed with the NUL; on success it
    // returns the length without it.
    if (length >= full.size()) {
        full.resize(length);
        length =
            GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) return given;
    full.resize(length);
    // The plain form ends at MAX_PATH characters, the terminating NUL included.
    if (full.size() < MAX_PATH) return full;
    if (full.starts_with(L"\\\\.\\")) return full;  // a device: no file to reach
    // \\server\share\f becomes \\?\UNC\server\share\f, and C:\f becomes \\?\C:\f.
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace kestrow::platform
