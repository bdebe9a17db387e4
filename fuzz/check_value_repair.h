// Puts the check values of every member header found in a buffer right again,
// so that a changed input gets past them to the code behind.
#pragma once

#include <cstdint>
#include <span>

namespace kestrow::fuzz {

// Wherever a member header stands (a method id at its place, a level from 0
// to 3, and its sizes within the buffer): sets the level 0/1 header checksum
// and the header CRC (extended header 0x00) to match the header as it is.
// With `data_crcs`, first sets the data CRC of every member whose data
// decodes with its method to its original size (up to kMaxRepairedDataSize).
void repair_check_values(std::span<std::uint8_t> buffer, bool data_crcs);

// Members with a larger original size keep their data CRC: decoding them on
// every mutation would slow the fuzzer down more than it gains.
inline constexpr std::uint64_t kMaxRepairedDataSize = 1024 * 1024;

}  // namespace kestrow::fuzz
