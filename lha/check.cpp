// The archive walk: the first header, then every member's header and data up
// to the end of the archive.
#include "lha/check.h"

#include <string>
#include <utility>

#include "lha/archive_file.h"
#include "lha/archive_walk.h"
#include "lha/byte_source.h"
#include "lha/damage.h"
#include "lha/file_source.h"
#include "lha/member_data.h"
#include "lha/shared_check.h"

namespace kestrow::lha {
namespace {

// Checks every member in turn.
Verdict check_archive(ByteSource& src, const ArchiveFile* file, const ProgressHook& progress) {
    std::string reason;
    // The first Damage ends the walk, so later members go unchecked and the reason is that of the
    // first fault. Only Damage is caught; what the progress hook throws passes through to the
    // caller.
    try {
        walk_members(src,
                     [&](const MemberHeader& header) { check_member_data(src, header, progress); });
    } catch (const Damage& damage) {
        reason = damage.what();
    }
    return check_outcome(src, file, std::move(reason));
}

}  // namespace

Verdict check_outcome(const ByteSource& src, const ArchiveFile* file, std::string reason) {
    // The order decides the verdict: if a lock stops a read in mid-member and the walk then throws
    // Damage for the missing data, the result is still unopened, and a read error likewise
    // replaces the walk's reason.
    if (file != nullptr && file->read_blocked())
        return {Verdict::Kind::unopened, file->read_failure()};
    if (!src.read_error().empty())
        return {Verdict::Kind::damaged, "cannot read: " + src.read_error()};
    if (!reason.empty()) return {Verdict::Kind::damaged, std::move(reason)};
    return {Verdict::Kind::sound, {}};
}

Verdict check_file(const char* path, const ProgressHook& progress, Helpers* helpers) {
    if (path == nullptr || *path == '\0') return {Verdict::Kind::unopened, "no file name"};
    ArchiveFile file(path);
    if (!file.is_open()) return {Verdict::Kind::unopened, file.open_failure()};
    if (file.size() == 0) return {Verdict::Kind::damaged, "empty file"};
    FileSource src(file);
    // Without helpers, or below their threshold, the whole walk stays on the calling thread.
    if (helpers != nullptr && file.size() >= helpers->smallest_shared())
        return check_file_shared(path, file, src, progress, *helpers);
    return check_archive(src, &file, progress);
}

Verdict check_buffer(std::span<const std::uint8_t> archive, const ProgressHook& progress) {
    if (archive.empty()) return {Verdict::Kind::damaged, "empty file"};
    BufferSource src(archive);
    // With no file and a source that never records a read error, the verdict rests on the walk's
    // reason alone.
    return check_archive(src, nullptr, progress);
}

}  // namespace kestrow::lha
