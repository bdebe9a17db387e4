// CRC-16 of decoded member data: polynomial 0x8005 in reflected form (0xA001),
// initial value 0, no final XOR.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrow::lha {

// Continues `crc` over `size` bytes at `data`.
std::uint16_t crc16_update(std::uint16_t crc, const std::uint8_t* data, std::size_t size);

// Continues `crc` over `count` zero bytes, in a number of steps that grows
// with the number of bits of `count`, not with `count`.
std::uint16_t crc16_zeros(std::uint16_t crc, std::uint64_t count);

}  // namespace kestrow::lha
