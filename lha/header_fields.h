// Where the fields of a member header stand, for every header level. This is
// the one place that names their offsets. Offsets count from the header's
// first byte; all numbers are little-endian.
//
// Levels 0 and 1 (the level byte is 0 or 1): a base header of H + 2 bytes.
//
//   offset  size  field
//   0       1     H: the base header's size, counted from offset 2
//   1       1     checksum: the sum of bytes 2 .. H + 1, modulo 256
//   2       5     method id, such as -lh5-
//   7       4     level 0: compressed size; level 1: skip size, the compressed
//                 size plus the sizes of all extended headers
//   11      4     original size
//   15      4     MS-DOS date and time
//   19      1     level 0: MS-DOS attribute; level 1: varies by writer, not judged
//   20      1     level
//   21      1     N: name length
//   22      N     name
//   22 + N  2     CRC-16 of the original data
//   24 + N  ...   level 0: optional system-specific bytes up to H + 2;
//                 level 1: OS id (1 byte), then at offset H the size of the
//                 first extended header (2 bytes)
//
// Level 2: a base header of 26 bytes.
//
//   0       2     total header size, extended headers included
//   2       5     method id
//   7       4     compressed size
//   11      4     original size
//   15      4     Unix time
//   19      1     reserved
//   20      1     level
//   21      2     CRC-16 of the original data
//   23      1     OS id
//   24      2     size of the first extended header (0: none)
//
// Level 3: a base header of 32 bytes, the same as level 2 except:
//
//   0       2     word size: 4
//   24      4     total header size, extended headers included
//   28      4     size of the first extended header (0: none)
//
// Extended headers (levels 1 to 3) form a chain: each is a type byte, its
// data and the size of the next one (2 bytes, 4 at level 3; 0 ends the
// chain). At level 1 the chain follows the base header and counts in the skip
// size; at levels 2 and 3 it lies inside the total header size.
#pragma once

#include <cstddef>

namespace kestrow::lha::header_field {

// Every level.
inline constexpr std::size_t kMethod = 2;
inline constexpr std::size_t kMethodSize = 5;
inline constexpr std::size_t kCompressedSize = 7;  // level 1: the skip size
inline constexpr std::size_t kOriginalSize = 11;
inline constexpr std::size_t kTime = 15;  // levels 0/1: MS-DOS date and time; 2/3: Unix time
inline constexpr std::size_t kLevel = 20;

// Levels 0 and 1.
inline constexpr std::size_t kBaseSize = 0;  // H
inline constexpr std::size_t kChecksum = 1;
inline constexpr std::size_t kChecksummedFrom = 2;
inline constexpr std::size_t kNameLength = 21;
inline constexpr std::size_t kName = 22;  // followed by the data CRC and (level 1) the OS id

// Levels 2 and 3.
inline constexpr std::size_t kDataCrc = 21;
inline constexpr std::size_t kOsId = 23;

// The fields where levels 2 and 3 differ.
struct Level2Or3 {
    std::size_t total_size;           // offset of the total header size
    std::size_t first_extended_size;  // offset of the first extended header's size
    std::size_t base_size;            // bytes before the extended headers
    unsigned size_width;              // bytes of every size field from total_size on
};
inline constexpr Level2Or3 kLevel2 = {0, 24, 26, 2};
inline constexpr Level2Or3 kLevel3 = {24, 28, 32, 4};
inline constexpr std::size_t kLevel3WordSize = 0;

}  // namespace kestrow::lha::header_field
