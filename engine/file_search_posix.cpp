// The file search on POSIX systems, through opendir/readdir.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/file_search.h"
#include "engine/pseudo_file_system.h"

namespace kestrow::engine {

FolderSearch::FolderSearch(const std::string& pattern) {
    DIR* dir = opendir(pattern.c_str());
    if (dir == nullptr) {
        error_ = errno;
        return;
    }
    struct stat info {};
    if (fstat(dirfd(dir), &info) != 0) {
        error_ = errno;
        closedir(dir);
        return;
    }
    identity_ = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    open_ = true;
    if (on_pseudo_file_system(dirfd(dir), info.st_dev)) {
        closedir(dir);  // listed as empty
        return;
    }
    dir_ = dir;
}

FolderSearch::~FolderSearch() {
    if (dir_ != nullptr) closedir(static_cast<DIR*>(dir_));
}

bool FolderSearch::next(FoundEntry& entry) {
    if (dir_ == nullptr) return false;
    DIR* dir = static_cast<DIR*>(dir_);
    errno = 0;
    const dirent* found = readdir(dir);
    if (found == nullptr) {
        error_ = errno;
        return false;
    }
    entry.name = found->d_name;
    switch (found->d_type) {
        case DT_DIR:
            entry.folder = true;
            break;
        case DT_LNK:
        case DT_UNKNOWN: {
            // A link counts as a folder when what it leads to is one.
            struct stat info {};
            entry.folder =
                fstatat(dirfd(dir), found->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
            break;
        }
        default:
            entry.folder = false;
    }
    return true;
}

namespace {

// What a stat of a path found.
PathLookup looked_up(const struct stat& info) {
    PathLookup found;
    found.folder = S_ISDIR(info.st_mode);
    if (!found.folder) {
        found.stamp =
            FileStamp{static_cast<std::uint64_t>(info.st_size),
                      std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
    }
    return found;
}

}  // namespace

std::optional<FileStamp> FolderSearch::stamp(const std::string& name) const {
    struct stat info {};
    if (dir_ == nullptr || fstatat(dirfd(static_cast<DIR*>(dir_)), name.c_str(), &info, 0) != 0)
        return std::nullopt;
    return looked_up(info).stamp;
}

PathLookup look_up(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) return {};
    return looked_up(info);
}

PathLookups::~PathLookups() {
    forget();
}

void PathLookups::forget() {
    if (handle_ >= 0) close(handle_);
    handle_ = -1;
    folder_.clear();
}

PathLookup PathLookups::look_up(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // Only a name after a folder is asked of the folder ("a" and "a/" are
    // looked up whole), and only in a path the system would not refuse whole
    // as too long.
    if (slash == std::string::npos || path.size() >= PATH_MAX) return engine::look_up(path);
    const std::string_view name = std::string_view(path).substr(slash + 1);
    if (name.empty()) return engine::look_up(path);
    if (std::string_view(path).substr(0, slash + 1) != folder_) {
        forget();
        folder_.assign(path, 0, slash + 1);
        // Opened for lookups alone, which needs no right to list it.
        handle_ = open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    // A folder that cannot be opened leaves the whole path to the system.
    if (handle_ < 0) return engine::look_up(path);
    struct stat info {};
    if (fstatat(handle_, name.data(), &info, 0) != 0) return {};
    return looked_up(info);
}

std::optional<std::string> current_folder() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno == ENOENT) return std::nullopt;
        if (errno != ERANGE) {
            throw std::runtime_error(std::string("Cannot determine the current folder: ") +
                                     std::strerror(errno));
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

}  // namespace kestrow::engine
