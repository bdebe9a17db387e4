// The archive walk: the first header, then every member's header and data up
// to the end of the archive.
#include "lha/check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "lha/archive_layout.h"
#include "lha/byte_source.h"
#include "lha/damage.h"
#include "lha/file_source.h"
#include "lha/member_data.h"
#include "lha/member_header.h"

namespace kestrow::lha {
namespace {

Verdict damaged(std::string reason) {
    return {Verdict::Kind::damaged, std::move(reason)};
}

Verdict unopened(std::string reason) {
    return {Verdict::Kind::unopened, std::move(reason)};
}

Verdict check_archive(ByteSource& src, const ProgressHook& progress) {
    std::string reason;
    try {
        const ArchiveStart start = find_first_header(src);
        do {
            do {
                const MemberHeader header = read_member_header(src);
                check_member_data(src, header, progress);
            } while (header_follows(src));
        } while (start == ArchiveStart::behind_stub && find_next_header_behind_stub(src));
    } catch (const Damage& damage) {
        reason = damage.what();
    }
    // A read error looks like an early end of the file; name the real cause.
    if (!src.read_error().empty()) return damaged("cannot read: " + src.read_error());
    if (!reason.empty()) return damaged(std::move(reason));
    return {Verdict::Kind::sound, {}};
}

std::string error_text(int error) {
    return std::error_code(error, std::generic_category()).message();
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

Verdict check_file(const char* path, const ProgressHook& progress) {
    if (path == nullptr || *path == '\0') return unopened("no file name");
    // The type is looked at before anything is opened: opening a device can
    // have side effects (a tape rewinds). A link is followed to what it names.
    struct stat named {};
    if (::stat(path, &named) != 0) return unopened(error_text(errno));
    if (S_ISDIR(named.st_mode)) return unopened("is a folder");
    if (!S_ISREG(named.st_mode)) return unopened("not a regular file");
    // Non-blocking, so that a named pipe put in its place cannot hold the check up.
    const FileDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return unopened(error_text(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return unopened(error_text(errno));
    // Replaced between the look and the open: whatever is there now is not the file looked at.
    if (!S_ISREG(info.st_mode)) return unopened("not a regular file");
    if (info.st_dev != named.st_dev || info.st_ino != named.st_ino)
        return unopened("replaced while being opened");
    if (info.st_size == 0) return damaged("empty file");
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    FileSource src(fd.get(), static_cast<std::uint64_t>(info.st_size));
    return check_archive(src, progress);
}

Verdict check_buffer(std::span<const std::uint8_t> archive, const ProgressHook& progress) {
    if (archive.empty()) return damaged("empty file");
    BufferSource src(archive);
    return check_archive(src, progress);
}

}  // namespace kestrow::lha
