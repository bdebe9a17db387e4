#include "lha/archive_layout.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "lha/damage.h"
#include "lha/member_header.h"
#include "lha/methods.h"

namespace kestrow::lha {
namespace {

// Bytes that must be present to judge whether a header begins: up to the level byte.
constexpr std::size_t kHeaderProbe = kLevelOffset + 1;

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
    const std::uint8_t* id = b + 2;
    if (!(id[0] == '-' && (id[1] == 'l' || id[1] == 'p') && is_lower(id[2]) &&
          (is_lower(id[3]) || is_digit(id[3])) && id[4] == '-'))
        return false;
    switch (b[kLevelOffset]) {
        case 0:
        case 1:
            return b[0] >= 22;
        case 2:
            return (b[0] | b[1] << 8) >= 26;
        case 3:
            return b[0] == 4 && b[1] == 0;
        default:
            return false;
    }
}

// A header whose method id lost one of its dashes: the other four bytes still
// read like a method id the check knows, and the level byte is a level. Such
// bytes after a member are a damaged header, not trailing bytes.
bool method_id_damaged(const std::uint8_t* b) {
    const std::uint8_t* id = b + 2;
    if ((id[0] == '-') == (id[4] == '-')) return false;
    MethodId repaired{'-', id[1], id[2], id[3], '-'};
    return b[kLevelOffset] <= 3 && find_method(repaired).kind != MethodKind::unsupported;
}

// Behind a stub: a level 0/1 header whose method id or level byte was damaged.
// With one id byte put back to a known id, or the level byte to 0 or 1, its
// checksum holds. `available` bytes are present at `b` (at least kHeaderProbe).
bool damaged_header_begins(const std::uint8_t* b, std::size_t available) {
    const std::size_t header_size = b[0] + std::size_t{2};
    if (b[0] < 22 || header_size > available) return false;
    const std::uint8_t* id = b + 2;
    std::optional<unsigned> sum;
    for (const MethodId& known : known_method_ids()) {
        int differences = 0;
        int id_change = 0;  // what putting the known id back adds to the sum
        for (std::size_t i = 0; i < known.size(); ++i) {
            differences += known[i] != id[i];
            id_change += known[i] - id[i];
        }
        if (differences > 1) continue;
        if (!sum) {
            sum = 0;
            for (std::size_t i = 2; i < header_size; ++i)
                *sum += b[i];
        }
        for (int level : {0, 1}) {
            // Exactly one damaged byte: the id's or the level's.
            if ((differences == 1) != (b[kLevelOffset] == level)) continue;
            const int repaired = static_cast<int>(*sum) + id_change + level - b[kLevelOffset];
            if ((repaired & 0xFF) == b[1]) return true;
        }
    }
    return false;
}

// PMarc's self-extracting stub begins with a pseudo-header: size byte H, a
// checksum over bytes 2 .. H+1, the id -pms- and at offset 7 the length of
// the stub code. The archive starts behind the pseudo-header and the code.
void skip_pmarc_stub(ByteSource& src) {
    const std::size_t header_size = src.peek(1)[0] + std::size_t{2};
    const auto b = src.peek(header_size);
    if (header_size < 11 || b.size() < header_size)
        throw Damage(damaged_header(0, "self-extracting stub header cut short"));
    unsigned sum = 0;
    for (std::size_t i = 2; i < header_size; ++i)
        sum += b[i];
    if ((sum & 0xFF) != b[1]) throw Damage(at_offset("header checksum error", 0));
    const std::uint64_t code_length = b[7] | b[8] << 8 | b[9] << 16 | std::uint64_t{b[10]} << 24;
    const std::uint64_t start = header_size + code_length;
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

}  // namespace

ArchiveStart find_first_header(ByteSource& src) {
    src.seek(0);
    const auto b = src.peek(kHeaderProbe);
    if (b.empty()) throw Damage("empty file");
    if (b.size() >= 7 && looks_like_method_id(&b[2])) {
        if (std::memcmp(&b[2], "-pms-", 5) == 0) skip_pmarc_stub(src);
        return ArchiveStart::plain;  // its first header must be sound: no search
    }
    if (!starts_like_program(b) || !search_behind_stub(src, 1)) throw Damage("not an LHA archive");
    return ArchiveStart::behind_stub;
}

bool find_next_header_behind_stub(ByteSource& src) {
    return search_behind_stub(src, src.position());
}

bool header_follows(ByteSource& src) {
    const auto b = src.peek(kHeaderProbe);
    if (b.empty()) return false;  // end of file
    if (b.size() >= 7 && looks_like_method_id(&b[2])) {
        if (b[0] != 0) return true;
        // A zero byte is the end marker, unless it is the low byte of the size
        // of a level-2 header (a multiple of 256 bytes long).
        return b.size() == kHeaderProbe && b[kLevelOffset] == 2;
    }
    if (b[0] == 0) return false;  // end marker
    if (b.size() == kHeaderProbe && method_id_damaged(b.data()))
        throw Damage(damaged_header(src.position(), "method id"));
    // Too few bytes left for a method id, but they begin like a header.
    if (b.size() < 7 && b.size() >= 3 && b[2] == '-')
        throw Damage(at_offset("header cut short", src.position()));
    return false;  // trailing bytes that cannot begin a header
}

}  // namespace kestrow::lha
