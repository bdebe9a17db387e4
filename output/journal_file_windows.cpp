/*
 * Keeps one append-only handle open from the constructor to the destructor. The constructor reads
 * the file's last byte and, when needed, ends a torn line through the same append() that callers
 * use, so file_ must be set before that call.
 */
#include <windows.h>

#include "output/journal_file.h"
#include "output/output_error.h"
#include "platform/wide_text.h"

namespace kestrow::output {

namespace {

HANDLE handle_of(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

int last_error() {
    return static_cast<int>(GetLastError());
}

}  // namespace

// Read access serves only the look at the last byte. FILE_SHARE_READ lets others read the journal
// while it is open, but not open it for writing.
JournalFile::JournalFile(const std::string& path) : path_(path) {
    // Append access only: every write goes to the end of the file.
    const HANDLE file =
        CreateFileW(platform::win32_path(path).c_str(), FILE_APPEND_DATA | FILE_READ_DATA,
                    FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw OutputError(OutputFault::Create, path_, last_error());
    file_ = reinterpret_cast<std::intptr_t>(file);
    LARGE_INTEGER size{};
    char last = '\n';
    DWORD read = 0;
    bool ok = GetFileSizeEx(file, &size) != 0;
    if (ok && size.QuadPart > 0) {
        // The offset is split into two 32-bit halves, so files of 4 GiB and more work too.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(size.QuadPart - 1);
        at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
        ok = ReadFile(file, &last, 1, &read, &at) != 0 && read == 1;
    }
    if (!ok) {
        // Taken before CloseHandle(), which may change the last error.
        const int error = last_error();
        CloseHandle(file);
        throw OutputError(OutputFault::Create, path_, error);
    }
    if (last != '\n') {
        try {
            append("\n");
        } catch (...) {
            // The destructor does not run when a constructor throws, so the handle is closed here.
            CloseHandle(file);
            throw;
        }
    }
}

JournalFile::~JournalFile() {
    CloseHandle(handle_of(file_));
}

void JournalFile::append(std::string_view line) {
    DWORD written = 0;
    if (!WriteFile(handle_of(file_), line.data(), static_cast<DWORD>(line.size()), &written,
                   nullptr)) {
        throw OutputError(OutputFault::Write, path_, last_error());
    }
    // A short write is reported as a full disk and not retried, since a second write would break
    // the one-write rule.
    if (written != line.size()) throw OutputError(OutputFault::Write, path_, ERROR_DISK_FULL);
}

}  // namespace kestrow::output
