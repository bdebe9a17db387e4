// Numbers stored in a given byte order, loaded whatever the host's own order:
// archive fields are little-endian, and the bit reader takes its input as
// big-endian words.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace kestrow::lha {

template <std::unsigned_integral T>
T byte_swapped(T v) {
    if constexpr (sizeof(T) == 8) {
        return __builtin_bswap64(v);
    } else if constexpr (sizeof(T) == 4) {
        return __builtin_bswap32(v);
    } else if constexpr (sizeof(T) == 2) {
        return __builtin_bswap16(v);
    } else {
        return v;
    }
}

// The sizeof(T) bytes at `p` as a number stored in the order `order`.
template <std::unsigned_integral T, std::endian order>
T load(const std::uint8_t* p) {
    static_assert(
        std::endian::native == std::endian::little || std::endian::native == std::endian::big,
        "mixed-endian hosts are not supported");
    T v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (order != std::endian::native) v = byte_swapped(v);
    return v;
}

inline std::uint16_t load_le16(const std::uint8_t* p) {
    return load<std::uint16_t, std::endian::little>(p);
}
inline std::uint32_t load_le32(const std::uint8_t* p) {
    return load<std::uint32_t, std::endian::little>(p);
}
inline std::uint64_t load_le64(const std::uint8_t* p) {
    return load<std::uint64_t, std::endian::little>(p);
}
inline std::uint64_t load_be64(const std::uint8_t* p) {
    return load<std::uint64_t, std::endian::big>(p);
}

}  // namespace kestrow::lha
