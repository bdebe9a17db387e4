/*
 * Writes new content to a temporary file beside the target, so that the target keeps its old
 * content until commit() renames the new file over it. The constructor finds the file behind a
 * link, refuses targets that cannot be replaced and opens the temporary file, which write_out()
 * then fills. file_ and temporary_ record what still needs cleaning up: discard() closes and
 * deletes by them, and commit() resets them as it goes.
 */
#include "output/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "output/output_error.h"
#include "output/temporary_name.h"

namespace kestrow::output {
namespace {

// The folder part of `path` with its trailing separator ("" for the current folder).
std::string folder_part(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that writing to `target` would change: a link's final target.
std::string followed(const std::string& target) {
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
    char* resolved = realpath(target.c_str(), nullptr);
    if (resolved == nullptr) return target;  // a dangling link is replaced itself
    std::string path(resolved);
    std::free(resolved);
    return path;
}

int open_unique(const std::string& folder, std::string& name) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        name = temporary_name(folder);
        // O_EXCL makes open fail on a name that is taken, and only that failure is retried. The
        // umask narrows 0666, which gives a new target its usual mode.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

// replaced_ is computed from target_, so target_ must be declared before it in the class.
ReplacingFile::ReplacingFile(std::string target)
    : target_(std::move(target)), replaced_(followed(target_)) {
    struct stat existing {};
    const bool exists = stat(replaced_.c_str(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode)) {
            throw OutputError(OutputFault::Create, target_,
                              S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
        }
        // Renaming would replace a file that may not be written to; refuse as
        // writing to it would.
        if (access(replaced_.c_str(), W_OK) != 0) {
            throw OutputError(OutputFault::Create, target_, errno);
        }
    }
    // A missing "out/" gets past the checks above but names no file: the temporary file would go
    // inside "out/".
    if (replaced_.empty() || replaced_.back() == '/') {
        throw OutputError(OutputFault::Create, target_, replaced_.empty() ? ENOENT : EISDIR);
    }
    file_ = open_unique(folder_part(replaced_), temporary_);
    if (file_ < 0) throw OutputError(OutputFault::Create, target_, errno);
    // The umask does not narrow fchmod. The mask drops the file type: 0100640 gives 0640.
    if (exists && fchmod(static_cast<int>(file_), existing.st_mode & 07777) != 0) {
        // The destructor does not run when a constructor throws, so the cleanup is done here; its
        // calls may change errno, hence the copy.
        const int error = errno;
        discard();
        throw OutputError(OutputFault::Create, target_, error);
    }
}

void ReplacingFile::write_out(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(static_cast<int>(file_), bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw OutputError(OutputFault::Write, target_, errno);
        }
        done += static_cast<std::size_t>(written);
    }
}

void ReplacingFile::commit() {
    flush_buffer();
    const int fd = static_cast<int>(file_);
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (fsync(fd) != 0) throw OutputError(OutputFault::Write, target_, errno);
    // Cleared before close, so that discard() does not close the descriptor again when close
    // fails.
    file_ = -1;
    if (close(fd) != 0) throw OutputError(OutputFault::Write, target_, errno);
    if (rename(temporary_.c_str(), replaced_.c_str()) != 0) {
        throw OutputError(OutputFault::Create, target_, errno);
    }
    temporary_.clear();
    // Makes the rename itself last; the content is already safe either way.
    const std::string folder = folder_part(replaced_);
    const int folder_fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
}

void ReplacingFile::discard() noexcept {
    if (file_ >= 0) close(static_cast<int>(file_));
    file_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace kestrow::output
