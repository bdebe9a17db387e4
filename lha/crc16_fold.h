// CRC-16 by carry-less multiplication, for long runs on processors that have it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrow::lha {

// Continues `crc` over the longest prefix of `data` (`size` bytes) that the
// folding handles, and returns that prefix's length: a multiple of 16, or 0
// when the run is short or the processor lacks the instructions.
std::size_t crc16_fold(std::uint16_t& crc, const std::uint8_t* data, std::size_t size);

}  // namespace kestrow::lha
