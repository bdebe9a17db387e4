// The archive walk: the first header, then every member's header and data up
// to the end of the archive.
#include "lha/check.h"

#include <string>
#include <utility>

#include "lha/archive_file.h"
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

}  // namespace

Verdict check_file(const char* path, const ProgressHook& progress) {
    if (path == nullptr || *path == '\0') return unopened("no file name");
    ArchiveFile file(path);
    if (!file.is_open()) return unopened(file.open_failure());
    if (file.size() == 0) return damaged("empty file");
    FileSource src(file);
    const Verdict verdict = check_archive(src, progress);
    // Another program holding part of the file locked says nothing about it.
    if (file.read_blocked()) return unopened(file.read_failure());
    return verdict;
}

Verdict check_buffer(std::span<const std::uint8_t> archive, const ProgressHook& progress) {
    if (archive.empty()) return damaged("empty file");
    BufferSource src(archive);
    return check_archive(src, progress);
}

}  // namespace kestrow::lha
