// The file search on Windows, through the wide functions: names come in UTF-16
// and are handed on in UTF-8, so that every name, whatever the code page, is
// found and reached.
#include <windows.h>

#include <stdexcept>

#include "engine/file_search.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace kestrow::engine {
namespace {

// The folder a "FOLDER\*.*" pattern lists.
std::string folder_of(const std::string& pattern) {
    return pattern.ends_with("*.*") ? pattern.substr(0, pattern.size() - 3) : pattern;
}

// The volume serial number and file ID of `folder`, or the error.
DWORD identify(const std::string& folder, FolderIdentity& identity) {
    const HANDLE handle = CreateFileW(platform::win32_path(folder).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD error = GetFileInformationByHandle(handle, &info) ? 0 : GetLastError();
    CloseHandle(handle);
    identity = {info.dwVolumeSerialNumber,
                (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    return error;
}

void take(const WIN32_FIND_DATAW& found, FoundEntry& entry) {
    entry.name = platform::narrow(found.cFileName);
    entry.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An open search. Its first entry comes with the open and is held until
// next() hands it out.
struct OpenSearch {
    HANDLE search;
    WIN32_FIND_DATAW found;
    bool pending;
};

}  // namespace

FolderSearch::FolderSearch(const std::string& pattern) {
    if (const DWORD error = identify(folder_of(pattern), identity_)) {
        error_ = static_cast<int>(error);
        return;
    }
    auto* state = new OpenSearch{INVALID_HANDLE_VALUE, {}, true};
    // Basic information leaves out the short 8.3 names; large fetches list big
    // folders in fewer calls.
    state->search =
        FindFirstFileExW(platform::win32_path(pattern).c_str(), FindExInfoBasic, &state->found,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (state->search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder without a single entry (an empty drive's root) lists nothing.
        state->pending = false;
        if (error != ERROR_FILE_NOT_FOUND) {
            error_ = static_cast<int>(error);
            delete state;
            return;
        }
    }
    dir_ = state;
    open_ = true;
}

FolderSearch::~FolderSearch() {
    auto* state = static_cast<OpenSearch*>(dir_);
    if (state == nullptr) return;
    if (state->search != INVALID_HANDLE_VALUE) FindClose(state->search);
    delete state;
}

bool FolderSearch::next(FoundEntry& entry) {
    auto* state = static_cast<OpenSearch*>(dir_);
    if (state == nullptr || state->search == INVALID_HANDLE_VALUE) return false;
    if (state->pending) {
        state->pending = false;
        take(state->found, entry);
        return true;
    }
    if (!FindNextFileW(state->search, &state->found)) {
        const DWORD error = GetLastError();
        if (error != ERROR_NO_MORE_FILES) error_ = static_cast<int>(error);
        return false;
    }
    take(state->found, entry);
    return true;
}

namespace {

// What a search or a lookup found of a path: its attributes, size and time.
PathLookup looked_up(DWORD attributes, DWORD size_high, DWORD size_low, FILETIME written) {
    PathLookup found;
    found.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (found.folder) return found;
    // FILETIME counts 100 ns steps from 1601-01-01.
    constexpr std::int64_t kTicksTo1970 = 116'444'736'000'000'000;
    const std::int64_t ticks = static_cast<std::int64_t>(
        (std::uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime);
    found.stamp =
        FileStamp{(std::uint64_t{size_high} << 32) | size_low, (ticks - kTicksTo1970) * 100};
    return found;
}

}  // namespace

std::optional<FileStamp> FolderSearch::stamp(const std::string&) const {
    const auto* state = static_cast<const OpenSearch*>(dir_);
    if (state == nullptr || state->search == INVALID_HANDLE_VALUE) return std::nullopt;
    const WIN32_FIND_DATAW& found = state->found;
    return looked_up(found.dwFileAttributes, found.nFileSizeHigh, found.nFileSizeLow,
                     found.ftLastWriteTime)
        .stamp;
}

PathLookup look_up(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() ||
        !GetFileAttributesExW(platform::win32_path(path).c_str(), GetFileExInfoStandard, &data)) {
        return {};
    }
    return looked_up(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow,
                     data.ftLastWriteTime);
}

// On Windows every path is looked up whole.
PathLookups::~PathLookups() = default;

PathLookup PathLookups::look_up(const std::string& path) {
    return engine::look_up(path);
}

void PathLookups::forget() {}

std::optional<std::string> current_folder() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) {
            throw std::runtime_error("Cannot determine the current folder: " +
                                     platform::system_error_text(static_cast<int>(GetLastError())));
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return platform::narrow(buffer);
        }
        buffer.resize(length);
    }
}

}  // namespace kestrow::engine
