#include "lha/member_header.h"

#include <algorithm>

#include "lha/byte_order.h"
#include "lha/crc16.h"
#include "lha/damage.h"
#include "lha/header_fields.h"

namespace kestrow::lha {
namespace {

namespace field = header_field;

// Names longer than this are shortened in reasons; the rest is skipped.
constexpr std::size_t kNameKept = 512;

// A size field `width` (2 or 4) bytes wide.
std::uint64_t size_field(const std::uint8_t* p, unsigned width) {
    return width == 2 ? load_le16(p) : load_le32(p);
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
        consumed_ += n;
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
        consumed_ += n;
        crc_ = crc16_update(crc_, kZeros, n);
    }

    // A reader over the same header that reads it again from `consumed` bytes
    // into it; its CRC counts only what it reads.
    HeaderReader reread_from(std::uint64_t consumed) {
        src_.seek(offset_ + consumed);
        HeaderReader again(src_, offset_);
        again.consumed_ = consumed;
        return again;
    }

    // Puts the source back where this reader stopped.
    void resume() { src_.seek(offset_ + consumed_); }

    std::uint16_t crc() const { return crc_; }
    std::uint64_t offset() const { return offset_; }
    std::uint64_t consumed() const { return consumed_; }  // bytes of the header read so far

private:
    ByteSource& src_;
    std::uint64_t offset_;
    std::uint64_t consumed_ = 0;
    std::uint16_t crc_ = 0;
};

// One extended header, as the walk over the chain meets it.
struct Extension {
    std::uint8_t type = 0;
    std::span<const std::uint8_t> data;  // its data, up to kNameKept bytes of it
    std::uint64_t body = 0;              // bytes of the type and the data
    std::uint64_t position = 0;          // of the type byte, from the start of the header
    bool header_crc = false;             // the header CRC: the first extended header 0x00
};

// Where a chain begins and what bounds it.
struct Chain {
    std::uint64_t start = 0;  // from the start of the header
    std::uint64_t first_size = 0;
    unsigned width = 2;  // bytes of a size field
    std::uint64_t bound = 0;
};

// Walks `chain`, which begins at the reader's position, and calls
// visit(Extension) for each extended header before consuming it; returns the
// bytes the chain took. Throws Damage for a size too small to hold its own
// fields or one that runs past the chain's bound.
template <typename Visit>
std::uint64_t walk_chain(HeaderReader& reader, const Chain& chain, Visit&& visit) {
    std::uint64_t length = 0;
    bool crc_seen = false;
    for (std::uint64_t size = chain.first_size; size != 0;) {
        if (size < 1 + chain.width)
            throw Damage(damaged_header(reader.offset(), "extended header too small"));
        if (size > chain.bound - length)
            throw Damage(damaged_header(reader.offset(), "extended headers run past the header"));
        Extension ext;
        ext.body = size - chain.width;
        const auto head =
            reader.need(static_cast<std::size_t>(std::min<std::uint64_t>(ext.body, 1 + kNameKept)));
        ext.type = head[0];
        ext.data = head.subspan(1);
        ext.position = reader.consumed();
        ext.header_crc = ext.type == 0x00 && !crc_seen;
        if ((ext.type == 0x00 && ext.body < 3) || (ext.type == 0x42 && ext.body < 17))
            throw Damage(damaged_header(reader.offset(), "extended header too small"));
        visit(ext);
        if (ext.header_crc) {
            // The CRC is computed with its own two bytes taken as zeros.
            crc_seen = true;
            reader.consume(1);
            reader.consume_as_zeros(2);
            reader.consume(ext.body - 3);
        } else {
            reader.consume(ext.body);  // other types are skipped by size
        }
        length += size;
        size = size_field(reader.need(chain.width).data(), chain.width);
        reader.consume(chain.width);
    }
    return length;
}

// What the extended-header chain said.
struct ExtendedInfo {
    Chain chain;
    std::uint64_t length = 0;  // bytes taken by the chain
    bool has_crc = false;
    std::uint16_t stored_crc = 0;
    bool could_hide_crc = false;  // an extended header large enough to be a header CRC
    bool has_sizes = false;       // 64-bit sizes given
    std::uint64_t compressed_size = 0;
    std::uint64_t original_size = 0;
    bool has_file_name = false;
    std::string file_name;
    std::string folder_name;
};

// Reads the chain that begins at the reader's position with an extended
// header of `first_size` bytes; sizes are `width` bytes wide and the chain may
// take at most `bound` bytes.
ExtendedInfo read_extended_headers(HeaderReader& reader, std::uint64_t first_size, unsigned width,
                                   std::uint64_t bound) {
    ExtendedInfo info;
    info.chain = {reader.consumed(), first_size, width, bound};
    info.length = walk_chain(reader, info.chain, [&info](const Extension& ext) {
        info.could_hide_crc = info.could_hide_crc || ext.body >= 3;
        if (ext.header_crc) {
            info.has_crc = true;
            info.stored_crc = load_le16(ext.data.data());
        } else if (ext.type == 0x01) {
            info.has_file_name = true;
            info.file_name = name_part(ext.data);
        } else if (ext.type == 0x02) {
            info.folder_name = name_part(ext.data);
        } else if (ext.type == 0x42) {  // 64-bit sizes
            info.has_sizes = true;
            info.compressed_size = load_le64(ext.data.data());
            info.original_size = load_le64(ext.data.data() + 8);
        }
    });
    return info;
}

// A header whose header-CRC extension had its type byte hit has no header CRC
// left to fail. So when the chain holds none, each extended header is taken
// in turn as if its type byte were 0x00: if the header CRC computed that way
// holds, that is what the extended header was. (A sound header misses this
// only where two of its bytes happen to equal such a CRC: about 1 in 65,536
// per extended header.) The chain is walked a second time, as the CRC of a
// changed byte depends on how many bytes follow it; the source is left at the
// end of the header.
void check_for_hidden_header_crc(HeaderReader& reader, const ExtendedInfo& info) {
    if (!info.could_hide_crc) return;
    const std::uint64_t header_length = reader.consumed();
    const std::uint16_t header_crc = reader.crc();
    HeaderReader again = reader.reread_from(info.chain.start);
    walk_chain(again, info.chain, [&](const Extension& ext) {
        if (ext.body < 3) return;
        // Zeroing the type byte and the two CRC bytes changes the header CRC
        // by the CRC of those three bytes followed by the rest of the header
        // as zeros: the CRC is linear and starts from zero.
        const std::uint8_t changed[3] = {ext.type, ext.data[0], ext.data[1]};
        const std::uint16_t change =
            crc16_zeros(crc16_update(0, changed, 3), header_length - (ext.position + 3));
        if ((header_crc ^ change) == load_le16(ext.data.data()))
            throw Damage(damaged_header(reader.offset(), "header CRC type byte"));
    });
    reader.resume();
}

void check_header_crc(HeaderReader& reader, const ExtendedInfo& info) {
    if (!info.has_crc) {
        check_for_hidden_header_crc(reader, info);
    } else if (info.stored_crc != reader.crc()) {
        throw Damage(at_offset("header CRC error", reader.offset()));
    }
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
    const std::size_t header_size = reader.need(1)[field::kBaseSize] + std::size_t{2};
    const auto b = reader.need(std::max(header_size, field::kName));
    if (header_checksum(b.first(header_size)) != b[field::kChecksum])
        throw Damage(at_offset("header checksum error", h.offset));

    const std::size_t name_length = b[field::kNameLength];
    const std::size_t crc_at = field::kName + name_length;
    // Name, data CRC; at level 1 also the OS id and the first extended header's size.
    const std::size_t fields_end = crc_at + 2 + (h.level == 1 ? 3 : 0);
    if (header_size < field::kName + 2)
        throw Damage(damaged_header(h.offset, "header size too small"));
    if (fields_end > header_size)
        throw Damage(damaged_header(h.offset, "name runs past the header"));

    h.compressed_size = load_le32(&b[field::kCompressedSize]);
    h.original_size = load_le32(&b[field::kOriginalSize]);
    h.crc = load_le16(&b[crc_at]);
    const std::string base_name = name_part(b.subspan(field::kName, name_length));
    if (h.level == 0) {
        h.name = base_name;
        reader.consume(header_size);
        return h;
    }
    // Level 1: the "skip size" counts the extended headers and the data.
    h.os_id = b[crc_at + 2];
    const std::uint64_t skip_size = h.compressed_size;
    const std::uint64_t first_size = load_le16(&b[header_size - 2]);
    reader.consume(header_size);
    const ExtendedInfo ext = read_extended_headers(reader, first_size, 2, skip_size);
    check_header_crc(reader, ext);
    h.header_crc = ext.has_crc;
    h.compressed_size = skip_size - ext.length;
    // With 64-bit sizes the skip size holds the low 32 bits of their sum.
    if (ext.has_sizes && ((ext.compressed_size + ext.length) & 0xFFFFFFFFu) != skip_size)
        throw Damage(damaged_header(h.offset, "sizes disagree"));
    apply_extended(h, ext, base_name);
    return h;
}

// Levels 2 and 3: a base header of fixed size whose total header size covers
// the extended headers.
MemberHeader read_level_2_or_3(HeaderReader& reader, MemberHeader h) {
    const field::Level2Or3& f = h.level == 2 ? field::kLevel2 : field::kLevel3;
    const auto b = reader.need(f.base_size);
    if (h.level == 3 && load_le16(&b[field::kLevel3WordSize]) != 4)
        throw Damage(damaged_header(h.offset, "unknown word size"));
    const std::uint64_t total = size_field(&b[f.total_size], f.size_width);
    if (total < f.base_size) throw Damage(damaged_header(h.offset, "header size too small"));
    h.compressed_size = load_le32(&b[field::kCompressedSize]);
    h.original_size = load_le32(&b[field::kOriginalSize]);
    h.crc = load_le16(&b[field::kDataCrc]);
    h.os_id = b[field::kOsId];
    const std::uint64_t first_size = size_field(&b[f.first_extended_size], f.size_width);
    reader.consume(f.base_size);
    // At level 2, one writer's headers say two bytes less than the chain
    // takes, and others count a padding byte after it; allow for both.
    const bool level_2 = h.level == 2;
    const std::uint64_t bound = total - f.base_size + (level_2 ? 2 : 0);
    const ExtendedInfo ext = read_extended_headers(reader, first_size, f.size_width, bound);
    const std::uint64_t chain_end = f.base_size + ext.length;
    if (level_2 && total == chain_end + 1) {
        reader.consume(1);  // the padding byte, counted in the size and the CRC
    } else if (total != chain_end && !(level_2 && total + 2 == chain_end)) {
        throw Damage(damaged_header(h.offset, "header size disagrees with its extended headers"));
    }
    check_header_crc(reader, ext);
    h.header_crc = ext.has_crc;
    apply_extended(h, ext, "");
    return h;
}

}  // namespace

std::uint8_t header_checksum(std::span<const std::uint8_t> base_header) {
    unsigned sum = 0;
    for (std::size_t i = field::kChecksummedFrom; i < base_header.size(); ++i)
        sum += base_header[i];
    return static_cast<std::uint8_t>(sum);
}

MemberHeader read_member_header(ByteSource& src) {
    MemberHeader h;
    h.offset = src.position();
    HeaderReader reader(src, h.offset);
    const auto b = reader.need(field::kLevel + 1);
    std::copy_n(&b[field::kMethod], h.method.size(), h.method.begin());
    h.level = b[field::kLevel];
    h.time = load_le32(&b[field::kTime]);
    switch (h.level) {
        case 0:
        case 1:
            return read_level_0_or_1(reader, h);
        case 2:
        case 3:
            return read_level_2_or_3(reader, h);
        default:
            throw Damage(
                damaged_header(h.offset, "unknown header level " + std::to_string(h.level)));
    }
}

}  // namespace kestrow::lha
