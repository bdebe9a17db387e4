#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lha/archive_file.h"
#include "platform/system_error_text.h"

namespace kestrow::lha {

ArchiveFile::ArchiveFile(const char* path) {
    // The type is looked at before anything is opened: opening a device can
    // have side effects (a tape rewinds). A link is followed to what it names.
    struct stat named {};
    if (::stat(path, &named) != 0) {
        open_failure_ = platform::system_error_text(errno);
        return;
    }
    if (S_ISDIR(named.st_mode)) {
        open_failure_ = "is a folder";
        return;
    }
    if (!S_ISREG(named.st_mode)) {
        open_failure_ = "not a regular file";
        return;
    }
    // Non-blocking, so that a named pipe put in its place cannot hold the check up.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        open_failure_ = platform::system_error_text(errno);
        return;
    }
    file_ = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        open_failure_ = platform::system_error_text(errno);
        return;
    }
    // Replaced between the look and the open: whatever is there now is not the file looked at.
    if (!S_ISREG(info.st_mode)) {
        open_failure_ = "not a regular file";
        return;
    }
    if (info.st_dev != named.st_dev || info.st_ino != named.st_ino) {
        open_failure_ = "replaced while being opened";
        return;
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

ArchiveFile::~ArchiveFile() {
    if (file_ >= 0) ::close(static_cast<int>(file_));
}

std::ptrdiff_t ArchiveFile::read_at(std::uint64_t offset, std::uint8_t* into, std::size_t count) {
    while (true) {
        const ssize_t got =
            ::pread(static_cast<int>(file_), into, count, static_cast<off_t>(offset));
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        read_failure_ = platform::system_error_text(errno);
        return -1;
    }
}

}  // namespace kestrow::lha
