// The platform's file search: listing a folder's entries, in the order the
// file system gives them, and asking whether a path names a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/check_events.h"

namespace kestrow::engine {

struct FoundEntry {
    std::string name;
    bool folder = false;  // a folder, or a link to one
};

// Which folder an open search lists, to recognise a folder reached twice:
// device and inode numbers, on Windows volume serial number and file ID.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// One open folder search; closed when the object goes.
class FolderSearch {
public:
    // Opens the folder named by `pattern` (see search_folder); is_open() tells
    // whether it can be listed, error() why not. A folder on a pseudo file
    // system (a kernel view such as /proc) lists as empty: it holds no
    // archives, and its links lead back into the tree without end.
    explicit FolderSearch(const std::string& pattern);
    ~FolderSearch();
    FolderSearch(const FolderSearch&) = delete;
    FolderSearch& operator=(const FolderSearch&) = delete;

    bool is_open() const { return open_; }
    FolderIdentity identity() const { return identity_; }

    // The next entry, "." and ".." and hidden (and system) entries included; false at the
    // end, and when the listing fails part-way (error() then tells why).
    bool next(FoundEntry& entry);

    // The system's error number (errno; on Windows a GetLastError() code) of
    // the failed open or listing; 0 while none failed.
    int error() const { return error_; }

    // The size and modification time of the entry next() gave last, named
    // `name`, as look_up() of its full path tells them: nothing when it has
    // gone or is a folder. Asked of the open folder (on Windows taken from
    // the listing itself), not by the full path from the root again.
    std::optional<FileStamp> stamp(const std::string& name) const;

private:
    void* dir_ = nullptr;  // the DIR* (on Windows the open search); nothing to list when null
    bool open_ = false;
    FolderIdentity identity_;
    int error_ = 0;
};

// What a path names, found in one lookup.
struct PathLookup {
    bool folder = false;             // an existing folder (or a link to one)
    std::optional<FileStamp> stamp;  // anything else that exists: its size and modification time
};
PathLookup look_up(const std::string& path);

// Looks paths up one after another, each as look_up() does. On POSIX systems
// the folder of the last path stays open, and a path in the same folder (as
// find lists them, folder after folder) is asked of it by its last name, not
// walked from the root again.
class PathLookups {
public:
    PathLookups() = default;
    ~PathLookups();
    PathLookups(const PathLookups&) = delete;
    PathLookups& operator=(const PathLookups&) = delete;

    PathLookup look_up(const std::string& path);
    // Closes the folder kept open: the next path is walked from the root, and
    // sees a folder that was replaced meanwhile.
    void forget();

private:
    // POSIX: the last folder opened, with its final '/', and its descriptor
    // (-1 when it could not be opened).
    std::string folder_;
    int handle_ = -1;
};

// The size and modification time of what `path` names, when it exists and is
// not a folder; nothing otherwise.
inline std::optional<FileStamp> file_stamp(const std::string& path) {
    return look_up(path).stamp;
}

// Whether `path` names something that exists and is not a folder.
inline bool names_existing_file(const std::string& path) {
    return file_stamp(path).has_value();
}

// Whether `path` names an existing folder (or a link to one).
inline bool names_existing_folder(const std::string& path) {
    return look_up(path).folder;
}

// The process's current folder; nothing when it has been removed. Throws
// std::runtime_error when it cannot be found for another reason.
std::optional<std::string> current_folder();

}  // namespace kestrow::engine
