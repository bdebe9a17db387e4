/*
 * Reads a file or standard input through a POSIX descriptor. The constructor settles whether the
 * input is missing and whether the descriptor is owned, and the other methods go by those two
 * flags.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "app/console/input_file.h"
#include "i18n/text.h"

namespace kestrow::console {

InputFile::InputFile(const std::string& path)
    : name_(path == "-" ? i18n::tr("standard input") : path) {
    if (path == "-") {
        file_ = STDIN_FILENO;
        return;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is no error here: the caller asks missing() and decides.
        if (errno != ENOENT) throw std::runtime_error(cannot_read(name_, errno));
        missing_ = true;
        return;
    }
    file_ = fd;
    owned_ = true;
}

InputFile::~InputFile() {
    if (owned_) close(static_cast<int>(file_));
}

bool InputFile::regular() const {
    struct stat status {};
    return !missing_ && fstat(static_cast<int>(file_), &status) == 0 && S_ISREG(status.st_mode);
}

std::size_t InputFile::read(char* buffer, std::size_t size) {
    if (missing_) return 0;
    while (true) {
        const ssize_t got = ::read(static_cast<int>(file_), buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        // A signal can interrupt the call before any byte has arrived; nothing is lost then, so it
        // is tried again.
        if (errno != EINTR) throw std::runtime_error(cannot_read(name_, errno));
    }
}

}  // namespace kestrow::console
