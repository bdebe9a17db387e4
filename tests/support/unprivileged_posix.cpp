/*
 * Runs a function without root's rights, so that file permissions apply to it. A root process
 * forks a child that switches user, runs the function and sends its string back through a pipe;
 * the parent hands over the files before the fork, reads the pipe to its end and only then
 * collects the exit status. One reserved status tells a refused switch from a failed run.
 */
#include "tests/support/unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace kestrow::test_support {
namespace {

// The exit status of a child that could not switch users.
constexpr int kSwitchRefused = 125;

void hand_over(const std::string& path, uid_t uid, gid_t gid) {
    namespace fs = std::filesystem;
    // lchown() and symlink_status() act on a link itself, so whatever it points to keeps its owner
    // and is not walked.
    if (::lchown(path.c_str(), uid, gid) != 0)
        throw std::runtime_error("cannot hand " + path + " to the unprivileged user");
    if (!fs::is_directory(fs::symlink_status(path))) return;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
        hand_over(entry.path().string(), uid, gid);
}

void write_all(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // write() may take fewer bytes than offered, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

// Returns when every write end of the pipe is closed, so the caller must close its own first.
std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// In the child: drops every privilege for good, runs `code` and ends without
// running anything of the parent's (no exit handlers, no destructors).
[[noreturn]] void run_as(uid_t uid, gid_t gid, const std::function<std::string()>& code,
                         int result_fd) {
    // The order matters: groups and gid can be changed only while still root, so setuid() comes
    // after them. Getting root back must then fail, or the switch was not for good.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
        ::setuid(0) == 0) {
        ::_exit(kSwitchRefused);
    }
    std::string result;
    // An exception leaving here would unwind the child's copy of the test runner's stack.
    try {
        result = code();
    } catch (const std::exception& error) {
        result = std::string("exception: ") + error.what();
    } catch (...) {
        result = "exception";
    }
    write_all(result_fd, result);
    ::_exit(0);
}

}  // namespace

std::optional<std::string> run_unprivileged(const std::function<std::string()>& code,
                                            const std::vector<std::string>& owned) {
    if (::geteuid() != 0) return code();
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || nobody->pw_uid == 0) return std::nullopt;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    for (const std::string& path : owned)
        hand_over(path, uid, gid);

    int result_pipe[2];
    // Close-on-exec keeps a program started by `code` from holding the write end open and the
    // parent waiting.
    if (::pipe2(result_pipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(result_pipe[0]);
        ::close(result_pipe[1]);
        throw std::runtime_error("cannot start a child process");
    }
    if (child == 0) {
        ::close(result_pipe[0]);
        run_as(uid, gid, code, result_pipe[1]);
    }
    ::close(result_pipe[1]);
    // Read before waiting: a child with more output than the pipe holds blocks in write() and
    // would never exit.
    const std::string result = read_all(result_pipe[0]);
    ::close(result_pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSwitchRefused) return std::nullopt;
    // The number reported is the raw wait status, not the exit code: on Linux an exit code of 1
    // reads as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the unprivileged child ended abnormally (status " + std::to_string(status) + ")";
    return result;
}

}  // namespace kestrow::test_support
