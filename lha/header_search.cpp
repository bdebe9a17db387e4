// What the search takes for a header.
//
// A position is a header when its bytes read as one (a method id the check
// knows in its place, a level, and the level's check value: the level 0/1
// checksum, or at levels 1-3 the header CRC of extended header 0x00 where
// there is one), the member's data fits in the file and its method's rules
// (stored sizes equal, no data in a folder entry). A header without a header
// CRC must moreover be followed, behind its data, by the end of the file, an
// end marker, padding or the method id of the next header.
//
// Taken by chance: in compressed data (bytes that look random) a position
// passes the method id with a chance of about 20 in 2^40 and the level byte
// with 4 in 256; then a checksum with 1 in 256, a header CRC with 1 in
// 65,536, the extended-header chain and total size of level 2 and 3 at about
// 1 in 256 more, and what must follow a header without CRC with about 1 in
// 100 in such data. So a false header turns up less than once in 2^50
// positions: not in any real archive. What the search does find is a real
// header in the wrong place: a stored member that holds an archive of its own
// holds its headers. It looks inside a member's data only when that member's
// size cannot be trusted, and a member found there is still checked in full:
// its bytes are never taken on trust.
#include "lha/header_search.h"

#include <algorithm>

#include "lha/damage.h"
#include "lha/header_fields.h"
#include "lha/member_data.h"
#include "lha/member_header.h"
#include "lha/methods.h"

namespace kestrow::lha {
namespace {

namespace field = header_field;

// Bytes that must be present to judge whether a header begins: up to the level byte.
constexpr std::size_t kHeaderProbe = field::kLevel + 1;

// The longest header the search finds, extended headers included: every
// position is judged with this much of the file in view (real headers are a
// few dozen bytes; a level-2 header is at most 64 KiB).
constexpr std::size_t kLongestFound = ByteSource::kMaxPeek / 2;

// The work the search may do grows by this for every position looked at.
constexpr std::int64_t kWorkPerPosition = 64;
// What judging a candidate costs at least (a base header's checksum), and
// what confirming it costs (the source reads its buffer again).
constexpr std::int64_t kCandidateWork = 256;
constexpr std::int64_t kConfirmWork = 64 * 1024;

// The byte that pads CP/M records and XMODEM transfers.
constexpr std::uint8_t kPadding = 0x1A;

// A method id the check knows where a header keeps it, and a header level.
bool known_method_at(const std::uint8_t* b) {
    if (!looks_like_method_id(b + field::kMethod) || b[field::kLevel] > 3) return false;
    MethodId id;
    std::copy_n(b + field::kMethod, id.size(), id.begin());
    return find_method(id).kind != MethodKind::unsupported;
}

}  // namespace

bool HeaderSearch::spend(std::int64_t work) {
    work_left_ -= work;
    return work_left_ >= 0;
}

// True when `bytes` begin with a header whose check values hold. Counts the
// bytes read as work.
bool HeaderSearch::reads_as_header(std::span<const std::uint8_t> bytes) {
    BufferSource view(bytes);
    bool sound = true;
    try {
        read_member_header(view);
    } catch (const Damage&) {
        sound = false;
    }
    spend(static_cast<std::int64_t>(view.position()));
    return sound;
}

// True when the header at `offset`, which reads as one, fits the file and its
// data's rules, and, without a header CRC, is followed by what may follow a member.
bool HeaderSearch::confirmed(std::uint64_t offset) {
    src_.seek(offset);
    try {
        const MemberHeader header = read_member_header(src_);
        check_member_layout(src_, header);
        if (header.header_crc) return true;
        if (src_.skip(header.compressed_size) != header.compressed_size) return false;
        const auto next = src_.peek(kHeaderProbe);
        return next.empty() || next[0] == 0 || next[0] == kPadding ||
               (next.size() >= field::kMethod + field::kMethodSize &&
                looks_like_method_id(&next[field::kMethod]));
    } catch (const Damage&) {
        return false;
    }
}

std::optional<std::uint64_t> HeaderSearch::next_header(std::uint64_t from) {
    std::uint64_t offset = from;
    while (offset < src_.size()) {
        src_.seek(offset);
        const auto window = src_.peek(ByteSource::kMaxPeek);
        if (window.size() < kHeaderProbe) return std::nullopt;
        // Judge each position with the longest header in view, except at the end.
        const bool at_end = offset + window.size() == src_.size();
        if (!at_end && window.size() <= kLongestFound) return std::nullopt;  // reading failed
        const std::size_t positions =
            at_end ? window.size() - kHeaderProbe + 1 : window.size() - kLongestFound;
        std::uint64_t next = offset + positions;
        for (std::size_t i = 0; i < positions; ++i) {
            work_left_ += kWorkPerPosition;
            if (!known_method_at(&window[i])) continue;
            if (!spend(kCandidateWork)) return std::nullopt;
            const bool header = reads_as_header(window.subspan(i));
            if (work_left_ < 0) return std::nullopt;
            if (!header) continue;
            if (!spend(kConfirmWork)) return std::nullopt;
            if (confirmed(offset + i)) return offset + i;
            next = offset + i + 1;  // the source has moved: look again from there
            break;
        }
        offset = next;
    }
    return std::nullopt;
}

}  // namespace kestrow::lha
