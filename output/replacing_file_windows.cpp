// The replacing file on Windows: the new content goes to a temporary file
// beside the target, is flushed to disk, and is then moved over the target.
#include <windows.h>

#include <algorithm>

#include "output/output_error.h"
#include "output/replacing_file.h"
#include "output/temporary_name.h"
#include "platform/wide_text.h"

namespace kestrow::output {
namespace {

int last_error() {
    return static_cast<int>(GetLastError());
}

HANDLE handle_of(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

bool is_separator(char c) {
    return c == '\\' || c == '/' || c == ':';
}

// The folder part of `path` with its trailing separator or drive colon ("" for
// the current folder).
std::string folder_part(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !is_separator(path[end - 1]))
        --end;
    return path.substr(0, end);
}

HANDLE create_unique(const std::string& folder, std::string& name) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        name = temporary_name(folder);
        const HANDLE file = CreateFileW(platform::win32_path(name).c_str(), GENERIC_WRITE, 0,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)), replaced_(target_) {
    if (replaced_.empty() || is_separator(replaced_.back())) {
        throw OutputError(OutputFault::Create, target_, ERROR_INVALID_NAME);
    }
    const std::wstring wide = platform::win32_path(replaced_);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Moving the new content over a folder, a read-only file or one the
        // user may not write would fail only at the end, or succeed where
        // writing to it would not: refuse as writing to it would.
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
            throw OutputError(OutputFault::Create, target_, ERROR_ACCESS_DENIED);
        }
        const HANDLE existing = CreateFileW(wide.c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (existing == INVALID_HANDLE_VALUE) {
            throw OutputError(OutputFault::Create, target_, last_error());
        }
        CloseHandle(existing);
    }
    const HANDLE file = create_unique(folder_part(replaced_), temporary_);
    if (file == INVALID_HANDLE_VALUE) {
        throw OutputError(OutputFault::Create, target_, last_error());
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
}

void ReplacingFile::write_out(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle_of(file_), bytes.data(), chunk, &written, nullptr)) {
            throw OutputError(OutputFault::Write, target_, last_error());
        }
        bytes.remove_prefix(written);
    }
}

void ReplacingFile::commit() {
    flush_buffer();
    const HANDLE file = handle_of(file_);
    if (!FlushFileBuffers(file)) throw OutputError(OutputFault::Write, target_, last_error());
    file_ = -1;
    if (!CloseHandle(file)) throw OutputError(OutputFault::Write, target_, last_error());
    if (!MoveFileExW(platform::win32_path(temporary_).c_str(),
                     platform::win32_path(replaced_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw OutputError(OutputFault::Create, target_, last_error());
    }
    temporary_.clear();
}

void ReplacingFile::discard() noexcept {
    if (file_ != -1) CloseHandle(handle_of(file_));
    file_ = -1;
    if (!temporary_.empty()) DeleteFileW(platform::win32_path(temporary_).c_str());
    temporary_.clear();
}

}  // namespace kestrow::output
