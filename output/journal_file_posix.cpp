#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "output/journal_file.h"
#include "output/output_error.h"

namespace kestrow::output {

JournalFile::JournalFile(const std::string& path) : path_(path) {
    const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw OutputError(OutputFault::Create, path_, errno);
    file_ = fd;
    struct stat info {};
    char last = '\n';
    if (fstat(fd, &info) != 0 || (info.st_size > 0 && pread(fd, &last, 1, info.st_size - 1) != 1)) {
        const int error = errno;
        close(fd);
        throw OutputError(OutputFault::Create, path_, error);
    }
    if (last != '\n') {
        try {
            append("\n");
        } catch (...) {
            close(fd);
            throw;
        }
    }
}

JournalFile::~JournalFile() {
    close(static_cast<int>(file_));
}

void JournalFile::append(std::string_view line) {
    // One write: O_APPEND puts the whole line at the end, after any other
    // writer's line. A short write (a full disk) is an error, not retried.
    ssize_t written = 0;
    do {
        written = ::write(static_cast<int>(file_), line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) throw OutputError(OutputFault::Write, path_, errno);
    if (static_cast<std::size_t>(written) != line.size()) {
        throw OutputError(OutputFault::Write, path_, ENOSPC);
    }
}

}  // namespace kestrow::output
