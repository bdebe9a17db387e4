// Builds LHA archives with stored data for the tests, at any header level,
// and records where every header field lies so that tests can damage it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::lha::testing {

using Bytes = std::vector<std::uint8_t>;

struct ExtendedHeader {
    std::uint8_t type = 0;
    Bytes data;
};

struct MemberPlan {
    unsigned level = 0;
    std::string method = "-lh0-";
    std::string name = "a.txt";  // at level 1 also the folder, in extended header 0x02
    std::string folder;          // levels 1-3: extended header 0x02 (0xFF between folders)
    Bytes data;                  // the member's data as it stands in the archive
    std::optional<std::uint64_t> original_size;  // default: data.size()
    std::optional<std::uint16_t> crc;            // default: the CRC-16 of data
    std::uint8_t os_id = 'U';                    // levels 1-3
    bool header_crc = true;                      // levels 1-3: extended header 0x00
    std::vector<ExtendedHeader> extra;           // more extended headers (levels 1-3)
    bool padding = false;                        // level 2: a padding byte counted in the size
    bool os9_short = false;                      // level 2: a size two bytes short of the chain
};

struct Field {
    std::string name;  // for messages, such as "member 1 level 2 compressed size"
    std::size_t offset = 0;
    std::size_t size = 0;
};

struct Range {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The type byte of extended header 0x00 (the header CRC).
inline bool is_header_crc_type(const Field& f) {
    return f.name.ends_with("header CRC type");
}

struct Archive {
    Bytes bytes;
    std::vector<Field> fields;  // every header field of every member
    std::vector<Range> headers;
    std::vector<Range> data;

    // The first field of member `member` (from 1) whose name ends in `name`.
    const Field& field(std::size_t member, const std::string& name) const;
};

// The archive `prefix` + members + (optionally) the end marker 0x00.
Archive build_archive(const std::vector<MemberPlan>& members, bool end_marker = true,
                      const Bytes& prefix = {});

Bytes bytes_of(std::string_view text);

// Reproducible filler data of `size` bytes.
Bytes sample_data(std::size_t size, unsigned seed = 1);

std::uint16_t crc16(const Bytes& bytes);

Bytes read_file(const std::string& path);

// The layout of a sound plain archive (no stub): its headers, data and the
// fields "member N original size", "member N header CRC type" and "member N
// header CRC" (when present).
Archive describe(const Bytes& archive);

// Makes the check values of the header in `range` match again after a change:
// the level 0/1 checksum and the header CRC of extended header 0x00.
void reseal(Bytes& archive, Range header);

// Sets the level 0/1 header checksum of the header at `offset` to match.
void fix_checksum(Bytes& archive, std::size_t offset);

}  // namespace kestrow::lha::testing
