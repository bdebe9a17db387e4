/*
 * Lays out test archives byte by byte and notes where each header field landed. build_archive runs
 * write_member for each plan; that writes through a HeaderWriter, then goes back to fill in sizes,
 * checksum and header CRC once the bytes they depend on exist. describe works the other way,
 * walking finished bytes with shape_of to list a smaller set of fields, and reseal uses the same
 * walk to renew the check values. Offsets count from the start of the byte vector, prefix
 * included.
 */
#include "tests/lha/archive_builder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "lha/crc16.h"

namespace kestrow::lha::testing {
namespace {

// Holds references to both vectors, which must outlive it. It hands out offsets and not pointers,
// because a later push_back may move the bytes.
class HeaderWriter {
public:
    HeaderWriter(Bytes& out, std::vector<Field>& fields, std::string prefix)
        : out_(out), fields_(fields), prefix_(std::move(prefix)) {}

    // Appends the low `width` bytes of `value`, lowest first: 0x1234 at width 2 becomes 34 12, and
    // higher bytes are dropped. The returned offset is what set() needs to fill the field in
    // later.
    std::size_t put(const std::string& field, std::uint64_t value, std::size_t width) {
        const std::size_t at = begin(field, width);
        for (std::size_t i = 0; i < width; ++i)
            out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return at;
    }

    std::size_t put_bytes(const std::string& field, const Bytes& bytes) {
        const std::size_t at = begin(field, bytes.size());
        out_.insert(out_.end(), bytes.begin(), bytes.end());
        return at;
    }

    // Overwrites bytes that put() has already appended; it neither grows the archive nor lists a
    // field again.
    void set(std::size_t at, std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            out_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }

private:
    std::size_t begin(const std::string& field, std::size_t width) {
        // Must run before the bytes are appended, since the current size is the field's offset. An
        // empty field is not listed, so a member without a name has no "name" field to look up.
        if (width > 0) fields_.push_back({prefix_ + field, out_.size(), width});
        return out_.size();
    }

    Bytes& out_;
    std::vector<Field>& fields_;
    std::string prefix_;
};

// Writes the extended-header chain; the size of the first one has been written
// by the caller at `first_size_at`. Returns where the CRC of header 0x00 lies (0: none).
std::size_t write_chain(HeaderWriter& w, std::size_t first_size_at,
                        const std::vector<ExtendedHeader>& chain, std::size_t width) {
    std::size_t crc_at = 0;
    std::size_t size_at = first_size_at;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // The header CRC's fields are named apart, so that tests can find its type byte.
        const std::string name = chain[i].type == 0x00
                                     ? std::string("header CRC ")
                                     : "extended header " + std::to_string(i) + " ";
        // A size stands in front of the header it measures and counts the type byte, the data and
        // the next size field: for a header CRC at width 2 that is 1 + 2 + 2 = 5.
        w.set(size_at, 1 + chain[i].data.size() + width, width);
        const std::size_t type_at = w.put(name + "type", chain[i].type, 1);
        w.put_bytes(name + "data", chain[i].data);
        // The CRC value starts right after the type byte. If several headers have type 0x00, the
        // first one counts.
        if (chain[i].type == 0x00 && crc_at == 0) crc_at = type_at + 1;
        // Stays 0 after the last header, which ends the chain; otherwise the next round fills it
        // in.
        size_at = w.put(name + "next size", 0, width);
    }
    return crc_at;
}

// From level 2 on the name travels in the chain, because write_member has no name field in the
// fixed part there. At level 0 the chain is built but not written.
std::vector<ExtendedHeader> chain_of(const MemberPlan& m) {
    std::vector<ExtendedHeader> chain;
    if (m.header_crc) chain.push_back({0x00, Bytes{0, 0}});
    if (m.level >= 2) chain.push_back({0x01, bytes_of(m.name)});
    if (!m.folder.empty()) chain.push_back({0x02, bytes_of(m.folder)});
    chain.insert(chain.end(), m.extra.begin(), m.extra.end());
    return chain;
}

void write_member(Bytes& out, std::vector<Field>& fields, const MemberPlan& m, std::size_t index) {
    const std::size_t start = out.size();
    HeaderWriter w(out, fields,
                   "member " + std::to_string(index) + " level " + std::to_string(m.level) + " ");
    const std::uint64_t original = m.original_size.value_or(m.data.size());
    const std::uint16_t crc = m.crc.value_or(crc16(m.data));
    const Bytes method = bytes_of(m.method);
    const auto chain = chain_of(m);
    std::size_t crc_at = 0;
    if (m.level <= 1) {
        const std::size_t n = m.name.size();
        // Counts what follows the first two bytes: 22 fixed bytes, the name, and at level 1 the OS
        // id and first extended size. "a.txt" gives 27 at level 0 and 30 at level 1. The field is
        // one byte wide, so names are limited to 233 and 230 bytes.
        const std::size_t h = 22 + n + (m.level == 1 ? 3 : 0);
        w.put("header size", h, 1);
        w.put("checksum", 0, 1);
        w.put_bytes("method", method);
        const std::size_t size_at =
            w.put(m.level == 1 ? "skip size" : "compressed size", m.data.size(), 4);
        w.put("original size", original, 4);
        w.put("time", 0x58213A62, 4);
        w.put("attribute", 0x20, 1);
        w.put("level", m.level, 1);
        w.put("name length", n, 1);
        w.put_bytes("name", bytes_of(m.name));
        w.put("data CRC", crc, 2);
        if (m.level == 1) {
            w.put("OS id", m.os_id, 1);
            const std::size_t first = w.put("first extended header size", 0, 2);
            crc_at = write_chain(w, first, chain, 2);
            // The level 1 size covers the extended headers as well as the data, so it is known
            // only after the chain is written. The base header takes h + 2 bytes; whatever lies
            // beyond it is chain.
            w.set(size_at, m.data.size() + (out.size() - start - (h + 2)), 4);
        }
        // Comes after the skip size is final, because the checksum covers that field.
        fix_checksum(out, start);
    } else {
        const std::size_t width = m.level == 2 ? 2 : 4;
        const std::size_t size_at =
            m.level == 2 ? w.put("header size", 0, 2) : w.put("word size", 4, 2);
        w.put_bytes("method", method);
        w.put("compressed size", m.data.size(), 4);
        w.put("original size", original, 4);
        w.put("time", 0x65930000, 4);
        w.put("reserved", 0x20, 1);
        w.put("level", m.level, 1);
        w.put("data CRC", crc, 2);
        w.put("OS id", m.os_id, 1);
        // Level 2 keeps the total in its first two bytes; level 3 has the word size there and the
        // total in four bytes at offset 24.
        const std::size_t total_at = m.level == 3 ? w.put("header size", 0, 4) : size_at;
        const std::size_t first = w.put("first extended header size", 0, width);
        crc_at = write_chain(w, first, chain, width);
        if (m.padding) w.put("padding", 0, 1);
        // With "a.txt" and a header CRC, level 2 takes 26 + 5 + 8 = 39 bytes, or 40 with padding.
        std::size_t total = out.size() - start;
        if (m.os9_short) total -= 2;
        w.set(total_at, total, width);
    }
    // Last of all, since the CRC covers the whole header, sizes and checksum included, with its
    // own two bytes still zero.
    if (crc_at != 0) {
        const Bytes header(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
        w.set(crc_at, crc16(header), 2);
    }
}

}  // namespace

Archive build_archive(const std::vector<MemberPlan>& members, bool end_marker,
                      const Bytes& prefix) {
    Archive a;
    a.bytes = prefix;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::size_t start = a.bytes.size();
        write_member(a.bytes, a.fields, members[i], i + 1);
        // Taken before the data is appended, so the range covers the header with its chain and
        // padding and nothing else.
        a.headers.push_back({start, a.bytes.size() - start});
        a.data.push_back({a.bytes.size(), members[i].data.size()});
        a.bytes.insert(a.bytes.end(), members[i].data.begin(), members[i].data.end());
    }
    if (end_marker) a.bytes.push_back(0);
    return a;
}

const Field& Archive::field(std::size_t member, const std::string& name) const {
    // The space after the number keeps member 1 from matching member 12. Fields are searched in
    // the order written, so "header size" finds the header's own size before "first extended
    // header size".
    const std::string prefix = "member " + std::to_string(member) + " ";
    for (const Field& f : fields) {
        if (f.name.starts_with(prefix) && f.name.ends_with(name)) return f;
    }
    throw std::runtime_error("no field " + prefix + name);
}

Bytes bytes_of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The same seed gives the same stream, so a shorter result is the beginning of a longer one.
Bytes sample_data(std::size_t size, unsigned seed) {
    Bytes data(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : data) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the low bits of such a generator repeat after short
        // periods.
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return data;
}

std::uint16_t crc16(const Bytes& bytes) {
    return crc16_update(0, bytes.data(), bytes.size());
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void fix_checksum(Bytes& archive, std::size_t offset) {
    // The first byte counts the bytes after the checksum: with 20, the sum runs over offsets 2 to
    // 21 of the header and keeps its low eight bits.
    const std::size_t end = offset + archive[offset] + 2;
    unsigned sum = 0;
    for (std::size_t i = offset + 2; i < end; ++i)
        sum += archive[i];
    archive[offset + 1] = static_cast<std::uint8_t>(sum);
}

namespace {

std::uint64_t read_le(const Bytes& b, std::size_t at, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = width; i-- > 0;)
        v = (v << 8) | b[at + i];
    return v;
}

struct HeaderShape {
    std::size_t length = 0;       // whole header, extended headers included
    std::uint64_t data_size = 0;  // compressed size
    std::size_t crc_at = 0;       // header CRC field, 0 when there is none
};

// Follows the chain without checking bounds, so the header at `at` must be complete and its sizes
// right.
HeaderShape shape_of(const Bytes& b, std::size_t at) {
    const unsigned level = b[at + 20];
    const std::size_t width = level == 3 ? 4 : 2;
    std::size_t base = 0, size_field = 0;
    HeaderShape s;
    if (level <= 1) {
        base = b[at] + std::size_t{2};
        size_field = at + base - 2;
    } else {
        base = level == 2 ? 26 : 32;
        size_field = at + base - width;
    }
    s.data_size = read_le(b, at + 7, 4);
    std::size_t pos = at + base;
    if (level >= 1) {
        for (std::uint64_t size = read_le(b, size_field, width); size != 0;) {
            if (b[pos] == 0x00 && s.crc_at == 0) s.crc_at = pos + 1;
            const std::size_t next = pos + size;
            // A size reaches from the type byte through the next size field, so that field is the
            // last `width` bytes before `next`.
            size = read_le(b, next - width, width);
            pos = next;
        }
    }
    s.length = pos - at;
    // Undoes the level 1 skip size, which counts the chain as well. Levels 2 and 3 take the stored
    // total instead, as a padding byte lies outside the chain.
    if (level == 1) s.data_size -= s.length - base;
    if (level == 2) s.length = read_le(b, at, 2);
    if (level == 3) s.length = read_le(b, at + 24, 4);
    return s;
}

}  // namespace

Archive describe(const Bytes& archive) {
    Archive a;
    a.bytes = archive;
    // A zero byte where a header would start is the end marker.
    for (std::size_t at = 0; at < archive.size() && archive[at] != 0;) {
        const HeaderShape s = shape_of(archive, at);
        const std::string member = "member " + std::to_string(a.headers.size() + 1) + " ";
        a.fields.push_back({member + "original size", at + 11, 4});
        if (s.crc_at != 0) {
            a.fields.push_back({member + "header CRC type", s.crc_at - 1, 1});
            a.fields.push_back({member + "header CRC", s.crc_at, 2});
        }
        a.headers.push_back({at, s.length});
        a.data.push_back({at + s.length, static_cast<std::size_t>(s.data_size)});
        at += s.length + s.data_size;
    }
    return a;
}

void reseal(Bytes& archive, Range header) {
    // The checksum goes first, because the header CRC covers the checksum byte.
    if (archive[header.offset + 20] <= 1) fix_checksum(archive, header.offset);
    const HeaderShape s = shape_of(archive, header.offset);
    if (s.crc_at == 0) return;
    // The CRC is computed with its own field at zero, as write_member does it.
    archive[s.crc_at] = archive[s.crc_at + 1] = 0;
    const Bytes bytes(archive.begin() + static_cast<std::ptrdiff_t>(header.offset),
                      archive.begin() + static_cast<std::ptrdiff_t>(header.offset + header.size));
    const std::uint16_t crc = crc16(bytes);
    archive[s.crc_at] = static_cast<std::uint8_t>(crc);
    archive[s.crc_at + 1] = static_cast<std::uint8_t>(crc >> 8);
}

}  // namespace kestrow::lha::testing
