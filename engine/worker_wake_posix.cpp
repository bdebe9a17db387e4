#include "engine/worker_wake.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kestrow::engine {

WakePipe::WakePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
    read_fd_ = fds[0];
    write_fd_ = fds[1];
}

WakePipe::~WakePipe() {
    ::close(read_fd_);
    ::close(write_fd_);
}

void WakePipe::wake() {
    const char byte = 1;
    // A full pipe is readable already: the wake-up is not lost.
    [[maybe_unused]] const ssize_t written = ::write(write_fd_, &byte, 1);
}

void WakePipe::drain() {
    char buffer[64];
    while (::read(read_fd_, buffer, sizeof buffer) > 0) {
    }
}

void PollPause::wait(const WakePipe& wake, std::chrono::milliseconds timeout) {
    pollfd readable{wake.read_fd(), POLLIN, 0};
    // An interrupted or failed poll returns early, which the caller allows.
    ::poll(&readable, 1, static_cast<int>(timeout.count()));
}

}  // namespace kestrow::engine
