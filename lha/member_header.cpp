#include "lha/member_header.h"

#include <algorithm>

#include "lha/crc16.h"
#include "lha/damage.h"

namespace kestrow::lha {
namespace {

// Names longer than this are shortened in reasons; the rest is skipped.
constexpr std::size_t kNameKept = 512;

std::uint64_t little_endian(const std::uint8_t* p, unsigned width) {
    std::uint64_t v = 0;
    for (unsigned i = width; i-- > 0;)
        v = (v << 8) | p[i];
    return v;
}

[[noreturn]] void cut_short(std::uint64_t offset) {
    throw Damage(at_offset("header cut short", offset));
}

// Name bytes from a header, shortened to kNameKept; 0xFF, the folder separator
// of extended headers, becomes '/'.
std::string name_part(std::span<const std::uint8_t> bytes) {
    std::string s(bytes.begin(), bytes.begin() + std::min(bytes.size(), kNameKept));
    std::replace(s.begin(), s.end(), '\xFF', '/');
    return s;
}

// Walks a header byte by byte through the source, keeping the header CRC of
// everything read so far.
class HeaderReader {
public:
    HeaderReader(ByteSource& src, std::uint64_t offset) : src_(src), offset_(offset) {}

    // Exactly `n` bytes (n at most ByteSource::kMaxPeek) or Damage.
    std::span<const std::uint8_t> need(std::size_t n) {
        const auto bytes = src_.peek(n);
        if (bytes.size() < n) cut_short(offset_);
        return bytes;
    }

    // Consumes `n` bytes, counting them into the header CRC.
    void consume(std::uint64_t n) {
        while (n > 0) {
            const auto run = src_.take(n);
            if (run.empty()) cut_short(offset_);
            crc_ = crc16_update(crc_, run.data(), run.size());
            n -= run.size();
        }
    }

    // Consumes `n` bytes counting them into the header CRC as zeros.
    void consume_as_zeros(std::size_t n) {
        static constexpr std::uint8_t kZeros[4] = {};
        need(n);
        src_.advance(n);
        crc_ = crc16_update(crc_, kZeros, n);
    }

    std::uint16_t crc() const { return crc_; }
    std::uint64_t offset() const { return offset_; }

private:
    ByteSource& src_;
    std::uint64_t offset_;
    std::uint16_t crc_ = 0;
};

// What the extended-header chain said.
struct ExtendedInfo {
    std::uint64_t length = 0;  // bytes taken by the chain
    bool has_crc = false;
    std::uint16_t stored_crc = 0;
    bool has_sizes = false;  // 64-bit sizes given
    std::uint64_t compressed_size = 0;
    std::uint64_t original_size = 0;
    bool has_file_name = false;
    std::string file_name;
    std::string folder_name;
};

// Reads the chain that begins with an extended header of `first_size` bytes;
// sizes are `width` bytes wide and the chain may take at most `bound` bytes.
ExtendedInfo read_extended_headers(HeaderReader& reader, std::uint64_t first_size, unsigned width,
                                   std::uint64_t bound) {
    ExtendedInfo info;
    for (std::uint64_t size = first_size; size != 0;) {
        if (size < 1 + width)
            throw Damage(damaged_header(reader.offset(), "extended header too small"));
        if (size > bound - info.length)
            throw Damage(damaged_header(reader.offset(), "extended headers run past the header"));
        const std::uint64_t body = size - width;  // type byte and data
        const auto head =
            reader.need(static_cast<std::size_t>(std::min<std::uint64_t>(body, 1 + kNameKept)));
        const auto data = head.subspan(1);
        const std::uint8_t type = head[0];
        const bool holds_crc = type == 0x00 && !info.has_crc;  // the first header CRC counts
        if ((type == 0x00 && body < 3) || (type == 0x42 && body < 17))
            throw Damage(damaged_header(reader.offset(), "extended header too small"));
        if (holds_crc) {
            info.has_crc = true;
            info.stored_crc = static_cast<std::uint16_t>(little_endian(data.data(), 2));
        } else if (type == 0x01) {
            info.has_file_name = true;
            info.file_name = name_part(data);
        } else if (type == 0x02) {
            info.folder_name = name_part(data);
        } else if (type == 0x42) {  // 64-bit sizes
            info.has_sizes = true;
            info.compressed_size = little_endian(data.data(), 8);
            info.original_size = little_endian(data.data() + 8, 8);
        }
        if (holds_crc) {
            // The CRC is computed with its own two bytes taken as zeros.
            reader.consume(1);
            reader.consume_as_zeros(2);
            reader.consume(body - 3);
        } else {
            reader.consume(body);  // other types are skipped by size
        }
        size = little_endian(reader.need(width).data(), width);
        reader.consume(width);
        info.length += body + width;
    }
    return info;
}

void check_header_crc(const HeaderReader& reader, const ExtendedInfo& ext) {
    if (ext.has_crc && ext.stored_crc != reader.crc())
        throw Damage(at_offset("header CRC error", reader.offset()));
}

// Takes the 64-bit sizes and the name (folder and file) from the extended headers.
void apply_extended(MemberHeader& h, const ExtendedInfo& ext, const std::string& base_name) {
    if (ext.has_sizes) {
        h.compressed_size = ext.compressed_size;
        h.original_size = ext.original_size;
    }
    std::string folder = ext.folder_name;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    h.name = folder + (ext.has_file_name ? ext.file_name : base_name);
}

// Levels 0 and 1: a base header of H + 2 bytes with a byte-sum checksum.
MemberHeader read_level_0_or_1(HeaderReader& reader, MemberHeader h) {
    const std::size_t header_size = reader.need(1)[0] + std::size_t{2};
    const auto b = reader.need(std::max<std::size_t>(header_size, 22));
    unsigned sum = 0;
    for (std::size_t i = 2; i < header_size; ++i)
        sum += b[i];
    if ((sum & 0xFF) != b[1]) throw Damage(at_offset("header checksum error", h.offset));

    const std::size_t name_length = b[21];
    // Name, data CRC; at level 1 also the OS id and the first extended header's size.
    const std::size_t fields_end = 22 + name_length + 2 + (h.level == 1 ? 3 : 0);
    if (header_size < 24) throw Damage(damaged_header(h.offset, "header size too small"));
    if (fields_end > header_size)
        throw Damage(damaged_header(h.offset, "name runs past the header"));

    h.compressed_size = little_endian(&b[7], 4);
    h.original_size = little_endian(&b[11], 4);
    h.crc = static_cast<std::uint16_t>(little_endian(&b[22 + name_length], 2));
    const std::string base_name = name_part(b.subspan(22, name_length));
    if (h.level == 0) {
        h.name = base_name;
        reader.consume(header_size);
        return h;
    }
    // Level 1: the "skip size" counts the extended headers and the data.
    h.os_id = b[24 + name_length];
    const std::uint64_t skip_size = h.compressed_size;
    const std::uint64_t first_size = little_endian(&b[header_size - 2], 2);
    reader.consume(header_size);
    const ExtendedInfo ext = read_extended_headers(reader, first_size, 2, skip_size);
    check_header_crc(reader, ext);
    h.compressed_size = skip_size - ext.length;
    // With 64-bit sizes the skip size holds the low 32 bits of their sum.
    if (ext.has_sizes && ((ext.compressed_size + ext.length) & 0xFFFFFFFFu) != skip_size)
        throw Damage(damaged_header(h.offset, "sizes disagree"));
    apply_extended(h, ext, base_name);
    return h;
}

// The fields levels 2 and 3 keep at the same offsets: the sizes, the data CRC
// and the OS id.
void read_level_2_or_3_fields(std::span<const std::uint8_t> b, MemberHeader& h) {
    h.compressed_size = little_endian(&b[7], 4);
    h.original_size = little_endian(&b[11], 4);
    h.crc = static_cast<std::uint16_t>(little_endian(&b[21], 2));
    h.os_id = b[23];
}

// Level 2: a 26-byte base header; the first two bytes give the whole header's size.
MemberHeader read_level_2(HeaderReader& reader, MemberHeader h) {
    constexpr std::size_t kBase = 26;
    const auto b = reader.need(kBase);
    const std::uint64_t total = little_endian(&b[0], 2);
    if (total < kBase) throw Damage(damaged_header(h.offset, "header size too small"));
    read_level_2_or_3_fields(b, h);
    const std::uint64_t first_size = little_endian(&b[24], 2);
    reader.consume(kBase);
    // One writer's headers say two bytes less than the chain takes; allow for it.
    const ExtendedInfo ext = read_extended_headers(reader, first_size, 2, total + 2 - kBase);
    const std::uint64_t chain_end = kBase + ext.length;
    if (total == chain_end + 1) {
        reader.consume(1);  // a padding byte, counted in the size and the CRC
    } else if (total != chain_end && total + 2 != chain_end) {
        throw Damage(damaged_header(h.offset, "header size disagrees with its extended headers"));
    }
    check_header_crc(reader, ext);
    apply_extended(h, ext, "");
    return h;
}

// Level 3: a 32-byte base header with 4-byte sizes throughout.
MemberHeader read_level_3(HeaderReader& reader, MemberHeader h) {
    constexpr std::size_t kBase = 32;
    const auto b = reader.need(kBase);
    if (little_endian(&b[0], 2) != 4) throw Damage(damaged_header(h.offset, "unknown word size"));
    const std::uint64_t total = little_endian(&b[24], 4);
    if (total < kBase) throw Damage(damaged_header(h.offset, "header size too small"));
    read_level_2_or_3_fields(b, h);
    const std::uint64_t first_size = little_endian(&b[28], 4);
    reader.consume(kBase);
    const ExtendedInfo ext = read_extended_headers(reader, first_size, 4, total - kBase);
    if (kBase + ext.length != total)
        throw Damage(damaged_header(h.offset, "header size disagrees with its extended headers"));
    check_header_crc(reader, ext);
    apply_extended(h, ext, "");
    return h;
}

}  // namespace

MemberHeader read_member_header(ByteSource& src) {
    MemberHeader h;
    h.offset = src.position();
    HeaderReader reader(src, h.offset);
    const auto b = reader.need(kLevelOffset + 1);
    std::copy_n(&b[2], h.method.size(), h.method.begin());
    h.level = b[kLevelOffset];
    switch (h.level) {
        case 0:
        case 1:
            return read_level_0_or_1(reader, h);
        case 2:
            return read_level_2(reader, h);
        case 3:
            return read_level_3(reader, h);
        default:
            throw Damage(
                damaged_header(h.offset, "unknown header level " + std::to_string(h.level)));
    }
}

}  // namespace kestrow::lha
