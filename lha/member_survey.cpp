// The survey's walk: the check's walk, carried on past damage: behind damaged
// data where its size can be trusted, else at the next header found.
#include "lha/member_survey.h"

#include <optional>
#include <string>
#include <utility>

#include "lha/archive_file.h"
#include "lha/archive_walk.h"
#include "lha/byte_source.h"
#include "lha/damage.h"
#include "lha/file_source.h"
#include "lha/header_search.h"
#include "lha/member_data.h"
#include "lha/member_time.h"
#include "lha/methods.h"

namespace kestrow::lha {
namespace {

// What the header says of its member, before the data is checked.
MemberRecord record_of(const MemberHeader& header) {
    MemberRecord record;
    record.name = header.name;
    record.os_id = header.os_id;
    record.level = header.level;
    record.offset = header.offset;
    record.original_size = header.original_size;
    record.mtime = header_time(header.level, header.time);
    if (find_method(header.method).kind == MethodKind::folder) {
        // Unix archivers keep a symbolic link as a folder entry named "name|target".
        const auto bar = record.name.find('|');
        if (bar == std::string::npos) {
            record.folder = true;
        } else {
            record.link_target = record.name.substr(bar + 1);
            record.name.resize(bar);
        }
    }
    return record;
}

class SurveyWalk {
public:
    SurveyWalk(ByteSource& src, const ArchiveFile* file, MemberDataSink* sink,
               const ProgressHook& progress)
        : src_(src), file_(file), sink_(sink), progress_(progress) {}

    Survey run() {
        ArchiveStart start{};
        try {
            start = find_first_header(src_);
        } catch (const Damage& damage) {
            note_damage(damage.what());
            return finish();
        }
        for (;;) {
            const std::uint64_t at = src_.position();
            std::optional<MemberHeader> header;
            try {
                header = read_member_header(src_);
            } catch (const Damage& damage) {
                note_damage(damage.what());
                if (recover_after_header(at, damage.what())) continue;
                break;
            }
            if (!survey_member(*header)) break;
            const std::uint64_t after = src_.position();
            try {
                if (header_follows(src_)) continue;
                if (start == ArchiveStart::behind_stub && find_next_header_behind_stub(src_))
                    continue;
                break;
            } catch (const Damage& damage) {
                note_damage(damage.what());
                if (!recover_after_header(after, damage.what())) break;
            }
        }
        return finish();
    }

private:
    // Checks the data of the member `header` describes and records it. Leaves
    // the source behind the data and returns true, or returns false where the
    // data's end is not known.
    bool survey_member(const MemberHeader& header) {
        MemberRecord record = record_of(header);
        const std::uint64_t data_start = src_.position();
        const bool has_data = !record.folder && record.link_target.empty();
        MemberDataSink* sink =
            has_data && sink_ != nullptr && sink_->begin(record) ? sink_ : nullptr;
        try {
            check_member_data(src_, header, progress_, sink);
            record.state = MemberRecord::State::sound;
        } catch (const Damage& damage) {
            record.reason = damage.what();
            note_damage(record.reason);
        }
        if (has_data && sink_ != nullptr) sink_->end(record);
        const bool sound = record.state == MemberRecord::State::sound;
        members_.push_back(std::move(record));
        if (sound) return true;
        if (!readable()) return false;
        // A header whose check value held says where the next member starts,
        // as long as its data fits the file. Past a size that does not fit (a
        // cut file), or one no check value covers (a level-2 or 3 header
        // without header CRC), the next header is looked for.
        const bool trusted = header.level <= 1 || header.header_crc;
        if (trusted && header.compressed_size <= src_.size() - data_start) {
            src_.seek(data_start + header.compressed_size);
            return true;
        }
        return go_to(search_.next_header(data_start));
    }

    // The header at `at` could not be read, for `reason`: the stretch up to
    // the next header found, or to the end, is unreachable.
    bool recover_after_header(std::uint64_t at, const std::string& reason) {
        const std::optional<std::uint64_t> found =
            readable() ? search_.next_header(at + 1) : std::nullopt;
        MemberRecord stretch;
        stretch.state = MemberRecord::State::unreachable;
        stretch.offset = at;
        stretch.reason = reason;
        members_.push_back(std::move(stretch));
        return go_to(found);
    }

    // Moves the source to `header` and returns true, or returns false for none.
    bool go_to(std::optional<std::uint64_t> header) {
        if (!header) return false;
        src_.seek(*header);
        return true;
    }

    // False once reading the file failed: nothing behind that point is known.
    bool readable() const {
        return src_.read_error().empty() && (file_ == nullptr || !file_->read_blocked());
    }

    // The first damage in archive order gives the verdict, as in the check.
    void note_damage(std::string reason) {
        if (!verdict_) verdict_ = check_outcome(src_, file_, std::move(reason));
    }

    Survey finish() {
        if (!verdict_) verdict_ = check_outcome(src_, file_, {});
        return {std::move(*verdict_), std::move(members_)};
    }

    ByteSource& src_;
    const ArchiveFile* file_;
    MemberDataSink* sink_;
    const ProgressHook& progress_;
    HeaderSearch search_{src_};
    std::optional<Verdict> verdict_;
    std::vector<MemberRecord> members_;
};

}  // namespace

Survey survey_file(const char* path, MemberDataSink* sink, const ProgressHook& progress) {
    if (path == nullptr || *path == '\0') return {{Verdict::Kind::unopened, "no file name"}, {}};
    ArchiveFile file(path);
    if (!file.is_open()) return {{Verdict::Kind::unopened, file.open_failure()}, {}};
    if (file.size() == 0) return {{Verdict::Kind::damaged, "empty file"}, {}};
    FileSource src(file);
    return SurveyWalk(src, &file, sink, progress).run();
}

Survey survey_buffer(std::span<const std::uint8_t> archive, MemberDataSink* sink,
                     const ProgressHook& progress) {
    if (archive.empty()) return {{Verdict::Kind::damaged, "empty file"}, {}};
    BufferSource src(archive);
    return SurveyWalk(src, nullptr, sink, progress).run();
}

}  // namespace kestrow::lha
