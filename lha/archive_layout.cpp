#include "lha/archive_layout.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "lha/byte_order.h"
#include "lha/damage.h"
#include "lha/header_fields.h"
#include "lha/member_header.h"
#include "lha/methods.h"

namespace kestrow::lha {
namespace {

namespace field = header_field;

// Bytes that must be present to judge whether a header begins: up to the level byte.
constexpr std::size_t kHeaderProbe = field::kLevel + 1;

// The byte that pads CP/M records and XMODEM transfers.
constexpr std::uint8_t kPadding = 0x1A;

bool is_lower(std::uint8_t c) {
    return c >= 'a' && c <= 'z';
}
bool is_digit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// Executables of MS-DOS/Windows, AmigaOS, Human68K, Atari TOS and MS-DOS .COM files.
bool starts_like_program(std::span<const std::uint8_t> b) {
    auto starts_with = [&](std::initializer_list<std::uint8_t> magic) {
        return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
    };
    return starts_with({'M', 'Z'}) || starts_with({0x00, 0x00, 0x03, 0xF3}) ||
           starts_with({'H', 'U'}) || starts_with({0x60, 0x1A}) || starts_with({0xE9}) ||
           starts_with({0xEB});
}

// Behind a stub only a header of a known shape counts as the archive's start:
// program code and texts may hold other bytes that merely look like a method id.
// `b` holds at least kHeaderProbe bytes.
bool header_begins(const std::uint8_t* b) {
    const std::uint8_t* id = b + field::kMethod;
    if (!(id[0] == '-' && (id[1] == 'l' || id[1] == 'p') && is_lower(id[2]) &&
          (is_lower(id[3]) || is_digit(id[3])) && id[4] == '-'))
        return false;
    switch (b[field::kLevel]) {
        case 0:
        case 1:  // room for an empty name and the data CRC
            return b[field::kBaseSize] >= field::kName;
        case 2:
            return load_le16(&b[field::kLevel2.total_size]) >= field::kLevel2.base_size;
        case 3:
            return load_le16(&b[field::kLevel3WordSize]) == 4;
        default:
            return false;
    }
}

// A header whose method id lost one of its dashes: the other four bytes still
// read like a method id the check knows, and the level byte is a level. Such
// bytes after a member are a damaged header, not trailing bytes.
bool method_id_damaged(const std::uint8_t* b) {
    const std::uint8_t* id = b + field::kMethod;
    if ((id[0] == '-') == (id[4] == '-')) return false;
    MethodId repaired{'-', id[1], id[2], id[3], '-'};
    return b[field::kLevel] <= 3 && find_method(repaired).kind != MethodKind::unsupported;
}

// Behind a stub: a level 0/1 header whose method id or level byte was damaged.
// With one id byte put back to a known id, or the level byte to 0 or 1, its
// checksum holds. `available` bytes are present at `b` (at least kHeaderProbe).
bool damaged_header_begins(const std::uint8_t* b, std::size_t available) {
    const std::size_t header_size = b[field::kBaseSize] + std::size_t{2};
    if (b[field::kBaseSize] < field::kName || header_size > available) return false;
    const std::uint8_t* id = b + field::kMethod;
    std::optional<std::uint8_t> checksum;
    for (const MethodId& known : known_method_ids()) {
        int differences = 0;
        int id_change = 0;  // what putting the known id back adds to the sum
        for (std::size_t i = 0; i < known.size(); ++i) {
            differences += known[i] != id[i];
            id_change += known[i] - id[i];
        }
        if (differences > 1) continue;
        if (!checksum) checksum = header_checksum({b, header_size});
        for (int level : {0, 1}) {
            // Exactly one damaged byte: the id's or the level's.
            if ((differences == 1) != (b[field::kLevel] == level)) continue;
            const int repaired = *checksum + id_change + level - b[field::kLevel];
            if ((repaired & 0xFF) == b[field::kChecksum]) return true;
        }
    }
    return false;
}

// PMarc's self-extracting stub begins with a pseudo-header: size byte H, a
// checksum over bytes 2 .. H+1, the id -pms- and, where a header keeps the
// compressed size, the length of the stub code. The archive starts behind the
// pseudo-header and the code.
void skip_pmarc_stub(ByteSource& src) {
    constexpr std::size_t kCodeLength = field::kCompressedSize;
    const std::size_t header_size = src.peek(1)[field::kBaseSize] + std::size_t{2};
    const auto b = src.peek(header_size);
    if (header_size < kCodeLength + 4 || b.size() < header_size)
        throw Damage(damaged_header(0, "self-extracting stub header cut short"));
    if (header_checksum(b) != b[field::kChecksum])
        throw Damage(at_offset("header checksum error", 0));
    const std::uint64_t start = header_size + std::uint64_t{load_le32(&b[kCodeLength])};
    if (start >= src.size()) throw Damage("not an LHA archive");
    src.seek(start);
}

// Looks for the first header from `offset` on, within the search bound. A
// damaged header found first is damage: it must not be passed over.
bool search_behind_stub(ByteSource& src, std::uint64_t offset) {
    constexpr std::size_t kLongestBaseHeader = 255 + 2;
    const std::uint64_t limit = std::min(src.size(), kStubSearchLimit);
    while (offset < limit) {
        src.seek(offset);
        const auto window = src.peek(ByteSource::kMaxPeek);
        // Judge each position with a whole base header in view, except at the end.
        const bool at_end = window.size() < ByteSource::kMaxPeek;
        const std::size_t in_view = at_end ? kHeaderProbe : kLongestBaseHeader;
        if (window.size() < in_view) break;
        const std::size_t positions = window.size() - in_view + 1;
        for (std::size_t i = 0; i < positions && offset + i < limit; ++i) {
            if (header_begins(&window[i])) {
                src.seek(offset + i);
                return true;
            }
            if (damaged_header_begins(&window[i], window.size() - i))
                throw Damage(damaged_header(offset + i, "method id or level"));
        }
        offset += positions;
    }
    return false;
}

// True when `b` holds a method id where a header keeps it.
bool begins_with_method_id(std::span<const std::uint8_t> b) {
    return b.size() >= field::kMethod + field::kMethodSize &&
           looks_like_method_id(&b[field::kMethod]);
}

// Behind a zero byte: a method id where a header keeps it, or an id one byte
// away from one the check knows (a hit that zeroed a header's first three
// bytes took its first dash with it). Then the zero is a header's size byte
// that was hit, not an end marker.
bool method_id_behind_zero(std::span<const std::uint8_t> b) {
    if (begins_with_method_id(b)) return true;
    if (b.size() < field::kMethod + field::kMethodSize) return false;
    const std::uint8_t* id = &b[field::kMethod];
    return std::ranges::any_of(known_method_ids(), [id](const MethodId& known) {
        int differences = 0;
        for (std::size_t i = 0; i < known.size(); ++i)
            differences += known[i] != id[i];
        return differences <= 1;
    });
}

// True when every byte from the source's position to the end of the archive
// is padding. Consumes what it reads.
bool only_padding_follows(ByteSource& src) {
    for (auto run = src.take(ByteSource::kMaxPeek); !run.empty();
         run = src.take(ByteSource::kMaxPeek))
        if (std::any_of(run.begin(), run.end(), [](std::uint8_t c) { return c != kPadding; }))
            return false;
    return true;
}

}  // namespace

ArchiveStart find_first_header(ByteSource& src) {
    src.seek(0);
    const auto b = src.peek(kHeaderProbe);
    if (b.empty()) throw Damage("empty file");
    if (begins_with_method_id(b)) {
        if (std::memcmp(&b[field::kMethod], "-pms-", field::kMethodSize) == 0) skip_pmarc_stub(src);
        return ArchiveStart::plain;  // its first header must be sound: no search
    }
    if (!starts_like_program(b) || !search_behind_stub(src, 1)) throw Damage("not an LHA archive");
    return ArchiveStart::behind_stub;
}

bool find_next_header_behind_stub(ByteSource& src) {
    return search_behind_stub(src, src.position());
}

bool header_follows(ByteSource& src) {
    const std::uint64_t offset = src.position();
    const auto b = src.peek(kHeaderProbe);
    if (b.empty()) return false;  // end of file
    if (b[0] == 0) {
        // The end marker, after which anything may follow; but with a method
        // id behind it, the zero is the low byte of the size of a level-2
        // header (a multiple of 256 bytes long), or a header's size byte that
        // was hit, and the members from it on would be lost unseen.
        if (!method_id_behind_zero(b)) return false;
        if (b.size() == kHeaderProbe && b[field::kLevel] == 2 && begins_with_method_id(b))
            return true;
        throw Damage(damaged_header(offset, "size 0"));
    }
    if (begins_with_method_id(b)) return true;
    if (b.size() == kHeaderProbe && method_id_damaged(b.data()))
        throw Damage(damaged_header(offset, "method id"));
    // Too few bytes left for a method id, but they begin like a header.
    if (b.size() < field::kMethod + field::kMethodSize && b.size() > field::kMethod &&
        b[field::kMethod] == '-')
        throw Damage(at_offset("header cut short", offset));
    // Sound archives end in an end marker, at the end of the file, or in
    // padding; other bytes here are a header that was hit, and the members
    // from it on are lost.
    if (!only_padding_follows(src)) throw Damage(damaged_header(offset, "no method id"));
    return false;
}

}  // namespace kestrow::lha
