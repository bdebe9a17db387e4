// Reading one member header (levels 0 to 3, with its extended headers) and
// judging it: check values, sizes and the extended-header chain.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "lha/byte_source.h"

namespace kestrow::lha {

struct MemberHeader {
    std::uint64_t offset = 0;  // where the header starts in the archive
    std::array<std::uint8_t, 5> method{};
    unsigned level = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t original_size = 0;
    std::uint16_t crc = 0;    // CRC-16 of the original data
    std::uint32_t time = 0;   // levels 0/1: MS-DOS date and time (local); 2/3: Unix time
    std::uint8_t os_id = 0;   // levels 1-3: the writer's system
    std::string name;         // folder and file name as stored, folders ending in '/'
    bool header_crc = false;  // levels 1-3: extended header 0x00 held the header's CRC
};

// True when the five bytes at `id` can be a method id: '-', any three bytes, '-'.
inline bool looks_like_method_id(const std::uint8_t* id) {
    return id[0] == '-' && id[4] == '-';
}

// The level 0/1 checksum of a base header (all its H + 2 bytes): the sum of
// its bytes from offset 2 on, modulo 256.
std::uint8_t header_checksum(std::span<const std::uint8_t> base_header);

// Reads the header at the source's position and leaves the source at the
// member's data. Throws Damage when the header is cut short or unsound.
MemberHeader read_member_header(ByteSource& src);

}  // namespace kestrow::lha
