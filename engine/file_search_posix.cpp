// The file search on POSIX systems, through opendir/readdir.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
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
