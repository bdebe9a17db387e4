#include <windows.h>

#include <algorithm>

#include "lha/archive_file.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace kestrow::lha {
namespace {

std::string last_error_text() {
    return platform::system_error_text(static_cast<int>(GetLastError()));
}

HANDLE handle_of(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

ArchiveFile::ArchiveFile(const char* path) {
    const std::wstring wide = platform::win32_path(path);
    // A device name (NUL, COM1, ...) is never opened: opening one can have side effects.
    if (wide.starts_with(L"\\\\.\\")) {
        open_failure_ = "not a regular file";
        return;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        open_failure_ = last_error_text();
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        open_failure_ = "is a folder";
        return;
    }
    // Other programs may keep reading, writing, renaming and deleting the file.
    const HANDLE file = CreateFileW(
        wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        open_failure_ = last_error_text();
        return;
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
    if (GetFileType(file) != FILE_TYPE_DISK) {
        open_failure_ = "not a regular file";
        return;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        open_failure_ = last_error_text();
        return;
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

ArchiveFile::~ArchiveFile() {
    if (file_ != -1) CloseHandle(handle_of(file_));
}

std::ptrdiff_t ArchiveFile::read_at(std::uint64_t offset, std::uint8_t* into, std::size_t count) {
    // A plain read after moving the file pointer: under wine a read at an
    // OVERLAPPED offset costs a round trip to the wine server, twice the time
    // of the read itself. A handle is read by one thread at a time.
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD got = 0;
    if (SetFilePointerEx(handle_of(file_), at, nullptr, FILE_BEGIN)) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
        if (ReadFile(handle_of(file_), into, wanted, &got, nullptr)) return got;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    read_blocked_ = error == ERROR_LOCK_VIOLATION;
    read_failure_ = platform::system_error_text(static_cast<int>(error));
    return -1;
}

}  // namespace kestrow::lha
