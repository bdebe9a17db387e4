/*
 * Reads a file or standard input through a Windows handle, kept as an integer so that the class
 * needs no Windows types. The constructor settles whether the input is missing and whether the
 * handle is owned, and the other methods go by those two flags.
 */
#include <windows.h>

#include <stdexcept>

#include "app/console/input_file.h"
#include "i18n/text.h"
#include "platform/wide_text.h"

namespace kestrow::console {

namespace {

HANDLE handle_of(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

InputFile::InputFile(const std::string& path)
    : name_(path == "-" ? i18n::tr("standard input") : path) {
    if (path == "-") {
        file_ = reinterpret_cast<std::intptr_t>(GetStdHandle(STD_INPUT_HANDLE));
        return;
    }
    // Full sharing lets other programs go on reading, writing, renaming or deleting the file while
    // it is open here.
    const HANDLE file = CreateFileW(platform::win32_path(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Fetched at once, since a later system call may overwrite it.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            throw std::runtime_error(cannot_read(name_, static_cast<int>(error)));
        }
        missing_ = true;
        return;
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
    owned_ = true;
}

InputFile::~InputFile() {
    if (owned_) CloseHandle(handle_of(file_));
}

bool InputFile::regular() const {
    // Standard input redirected from a file passes this test too.
    return !missing_ && GetFileType(handle_of(file_)) == FILE_TYPE_DISK;
}

std::size_t InputFile::read(char* buffer, std::size_t size) {
    if (missing_) return 0;
    DWORD got = 0;
    // At the end of a file the call succeeds with no bytes, so the 0 returned here is the end.
    if (ReadFile(handle_of(file_), buffer, static_cast<DWORD>(size), &got, nullptr)) return got;
    const DWORD error = GetLastError();
    // The writing end of a pipe closed: the end of the input.
    if (error == ERROR_BROKEN_PIPE) return 0;
    throw std::runtime_error(cannot_read(name_, static_cast<int>(error)));
}

}  // namespace kestrow::console
