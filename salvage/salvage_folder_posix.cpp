/*
 * Creates the salvage folder, the folders below it and the members' files through descriptors, so
 * that each new name is resolved in an open folder and not by its whole path. enter() walks down
 * from the salvage folder and hands its last descriptor to a PosixMemberFile, which writes under a
 * temporary name there. keep() then closes the file and moves it to its final name; a file
 * destroyed before that is unlinked. The path strings carried along serve the messages and the
 * returned paths, not the system calls.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "output/temporary_name.h"
#include "platform/system_error_text.h"
#include "salvage/salvage_folder.h"

namespace kestrow::salvage {
namespace {

// The constructor and keep() try numbers 1 to 9999, enter() also 10000. A component of
// kComponentKept (240) bytes grows to 248 with " (10000)", still below 255.
constexpr unsigned kNumbersTried = 10000;

// An empty folder stands for the current one and adds no '/', which would point at the root: ""
// and "a" give "a", "/" and "a" give "/a".
std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

[[noreturn]] void fail(const std::string& path, int error) {
    throw SalvageError("'" + path + "': " + platform::system_error_text(error));
}

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        // -1 marks a descriptor never opened or already released.
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            // enter() steps down through this assignment: the folder above is closed as the one
            // below takes its place, so a deep path does not pile up descriptors.
            if (fd_ >= 0) close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// O_NOFOLLOW looks only at the last part of a path, so `name` must be a single component. A link
// or a file there fails with ELOOP or ENOTDIR, which enter() tells apart from other errors.
int open_folder_at(int parent, const std::string& name) {
    return openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Enters `folders` below `root`, making each that is missing. Where a file
// or a link is in a folder's way (never followed), the first numbered name
// that is a folder or free is taken instead. `shown` is the root's path and
// becomes the last folder's; `relative` collects the names taken.
Descriptor enter(int root, const std::vector<std::string>& folders, std::string& shown,
                 std::string& relative) {
    // A duplicate, since the walk closes each folder it leaves while `root` stays with its owner.
    // With no folders, the duplicate itself is returned.
    Descriptor current(fcntl(root, F_DUPFD_CLOEXEC, 0));
    if (current.get() < 0) fail(shown, errno);
    for (const std::string& folder : folders) {
        for (unsigned number = 1;; ++number) {
            const std::string name = number == 1 ? folder : numbered_name(folder, number);
            // EEXIST says only that something has the name; opening it below decides whether it
            // can be entered. A folder made for an earlier member is thus used again.
            if (mkdirat(current.get(), name.c_str(), 0777) != 0 && errno != EEXIST) {
                fail(shown + "/" + name, errno);
            }
            Descriptor next(open_folder_at(current.get(), name));
            if (next.get() >= 0) {
                current = std::move(next);
                shown += "/" + name;
                relative += name + "/";
                break;
            }
            // Only a file or a link in the way calls for another number: with a file at "docs",
            // "docs (2)" is made or entered. Any other error, such as a denied access, ends the
            // walk at once.
            if ((errno != ENOTDIR && errno != ELOOP) || number == kNumbersTried) {
                // The system's text for ELOOP speaks of too many links; here it means that a link
                // stands where a folder is needed.
                fail(shown + "/" + name, errno == ELOOP ? ENOTDIR : errno);
            }
        }
    }
    return current;
}

// Gives `from` in `folder` the name `to` without replacing anything; false
// when `to` exists.
bool move_new(int folder, const std::string& from, const std::string& to,
              const std::string& shown) {
    // The kernel checks and renames in one step. A separate check for `to` would leave a gap in
    // which another program's file could appear and be replaced.
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    // EINVAL comes from a file system that does not know the flag, ENOSYS from a kernel without
    // the call. Other errors are real failures of the move.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) fail(shown, errno);
    // A file system without the no-replace rename: a hard link never replaces either.
    if (linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) {
        if (errno == EEXIST) return false;
        fail(shown, errno);
    }
    // Until this call the file has both names.
    unlinkat(folder, from.c_str(), 0);
    return true;
}

class PosixMemberFile final : public MemberFile {
public:
    PosixMemberFile(Descriptor folder, std::string shown, std::string relative)
        : folder_(std::move(folder)), shown_(std::move(shown)), relative_(std::move(relative)) {
        // O_EXCL makes a name in use fail with EEXIST, and only then is another one asked for; any
        // other error would meet the next name too.
        for (int attempt = 0; attempt < output::kTemporaryNameAttempts; ++attempt) {
            temporary_ = output::temporary_name("");
            file_ = openat(folder_.get(), temporary_.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (file_ >= 0 || errno != EEXIST) break;
        }
        // A constructor that throws never reaches the destructor below. None is needed: no file
        // was made, and folder_ closes itself.
        if (file_ < 0) fail(shown_ + "/" + temporary_, errno);
    }

    ~PosixMemberFile() override {
        if (file_ >= 0) close(file_);
        // temporary_ is empty only once keep() has succeeded, so a member given up, or one whose
        // keep() threw, is removed here. folder_ is still open, as members are destroyed after
        // this body.
        if (!temporary_.empty()) unlinkat(folder_.get(), temporary_.c_str(), 0);
    }

    void write(std::span<const std::uint8_t> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // write() may take fewer bytes than offered, so each turn goes on from `done`. An
            // EINTR means nothing was taken, and the same range is offered again.
            const ssize_t written = ::write(file_, bytes.data() + done, bytes.size() - done);
            if (written < 0) {
                if (errno == EINTR) continue;
                fail(shown_ + "/" + temporary_, errno);
            }
            done += static_cast<std::size_t>(written);
        }
    }

    std::string keep(const std::string& name, std::optional<std::int64_t> mtime) override {
        // Set after the last write, which would otherwise change the modification time again. The
        // first entry is the access time, the second the modification time; without a time both
        // stay as the system set them.
        if (mtime) {
            const timespec times[2] = {{static_cast<time_t>(*mtime), 0},
                                       {static_cast<time_t>(*mtime), 0}};
            futimens(file_, times);
        }
        // Cleared before close(), so that the destructor cannot close the same number again, which
        // by then may belong to another file. A failing close counts as a failed write, since some
        // file systems report write errors only there.
        const int fd = file_;
        file_ = -1;
        if (close(fd) != 0) fail(shown_ + "/" + temporary_, errno);
        for (unsigned number = 1; number < kNumbersTried; ++number) {
            const std::string given = number == 1 ? name : numbered_name(name, number);
            if (move_new(folder_.get(), temporary_, given, shown_ + "/" + given)) {
                // The temporary name is gone; an empty string tells the destructor to remove
                // nothing.
                temporary_.clear();
                return relative_ + given;
            }
        }
        fail(shown_ + "/" + name, EEXIST);
    }

private:
    Descriptor folder_;
    std::string shown_;
    std::string relative_;  // the folders below the salvage folder, each with '/'
    std::string temporary_;
    int file_ = -1;
};

}  // namespace

SalvageFolder::SalvageFolder(const std::string& target, const std::string& archive_name)
    : target_(target) {
    // Without O_NOFOLLOW, so the target itself may be a link to a folder.
    const int target_fd =
        open(target.empty() ? "." : target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (target_fd < 0) fail(target, errno);
    // The destructor does not run when a constructor throws, so each failure below has to close
    // target_fd itself.
    target_handle_ = target_fd;
    for (unsigned number = 1; number < kNumbersTried; ++number) {
        const std::string name = number == 1 ? archive_name : numbered_name(archive_name, number);
        struct stat report {};
        // The report's name is tested before the folder is made, so a taken one leaves no empty
        // folder behind: if "a.lzh.salvage.txt" exists, "a (2).lzh" is tried next.
        // AT_SYMLINK_NOFOLLOW makes a dangling link count as taken.
        if (fstatat(target_fd, report_name(name).c_str(), &report, AT_SYMLINK_NOFOLLOW) == 0) {
            continue;
        }
        if (mkdirat(target_fd, name.c_str(), 0777) != 0) {
            // Whatever has the name, even an empty folder, is passed over: the salvage folder is
            // one this call made.
            if (errno == EEXIST) continue;
            close(target_fd);
            fail(joined(target, name), errno);
        }
        name_ = name;
        path_ = joined(target, name);
        handle_ = open_folder_at(target_fd, name);
        if (handle_ < 0) {
            close(target_fd);
            fail(path_, errno);
        }
        return;
    }
    close(target_fd);
    fail(joined(target, archive_name), EEXIST);
}

// Both descriptors are open here, as only a finished constructor leads to this destructor.
SalvageFolder::~SalvageFolder() {
    close(static_cast<int>(handle_));
    close(static_cast<int>(target_handle_));
}

std::uint64_t SalvageFolder::free_space() const {
    struct statvfs info {};
    if (fstatvfs(static_cast<int>(handle_), &info) != 0) fail(path_, errno);
    // f_bavail leaves out the blocks reserved for the superuser and counts in units of f_frsize:
    // 1000 blocks of 4096 bytes give 4096000. The cast comes first so that the product is formed
    // in 64 bits.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

std::string SalvageFolder::make_folders(const std::vector<std::string>& folders) {
    std::string shown = path_;
    std::string relative;
    // The returned descriptor is closed at once; only the names taken are wanted.
    enter(static_cast<int>(handle_), folders, shown, relative);
    return relative;
}

std::unique_ptr<MemberFile> SalvageFolder::create(const std::vector<std::string>& folders) {
    std::string shown = path_;
    std::string relative;
    Descriptor folder = enter(static_cast<int>(handle_), folders, shown, relative);
    return std::make_unique<PosixMemberFile>(std::move(folder), shown, relative);
}

void SalvageFolder::write_report(std::string_view text) {
    const std::string name = report_name(name_);
    const std::string shown = joined(target_, name);
    // The constructor found this name free. If it was taken since, O_EXCL fails and no number is
    // tried, because the report's name has to match the folder's.
    Descriptor file(openat(static_cast<int>(target_handle_), name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) fail(shown, errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(file.get(), text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(shown, errno);
        }
        done += static_cast<std::size_t>(written);
    }
    // Released first, so that the Descriptor does not close it a second time.
    if (close(file.release()) != 0) fail(shown, errno);
}

}  // namespace kestrow::salvage
