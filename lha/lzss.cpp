// -lzs- and -lz5-: plain LZSS with copies from absolute positions in a small
// history ring, as written by LArc.
#include <algorithm>
#include <array>
#include <cstdint>

#include "lha/bit_reader.h"
#include "lha/history_ring.h"
#include "lha/method_decoders.h"

namespace kestrow::lha {
namespace {

// The history -lz5- starts from: each byte value 13 times, the values
// ascending, then descending, 128 zeros, 110 spaces and 18 zeros (where the
// first bytes are written).
constexpr unsigned kLz5Window = 13 * 256 + 256 + 256 + 128 + 110 + 18;  // 4 KiB

void fill_lz5_history(std::array<std::uint8_t, kLz5Window>& history) {
    auto at = history.begin();
    for (unsigned value = 0; value < 256; ++value) {
        for (unsigned i = 0; i < 13; ++i)
            *at++ = static_cast<std::uint8_t>(value);
    }
    for (unsigned value = 0; value < 256; ++value)
        *at++ = static_cast<std::uint8_t>(value);
    for (unsigned value = 256; value-- > 0;)
        *at++ = static_cast<std::uint8_t>(value);
    at = std::fill_n(at, 128, 0);
    at = std::fill_n(at, 110, ' ');
    std::fill_n(at, 18, 0);
}

}  // namespace

// -lzs-: one flag bit per item, most significant first. 1: a literal byte in
// the next 8 bits. 0: a copy of 2 + (4 bits) bytes from the 11-bit position.
DecodeResult decode_lzs(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    BitReader bits(in);
    HistoryRing<2048> history(out, original_size, 2048 - 17);
    while (history.remaining() != 0) {
        if (bits.read(1)) {
            const auto byte = static_cast<std::uint8_t>(bits.read(8));
            if (bits.overrun()) return {DecodeError::data_ends_early};
            history.put(byte);
            continue;
        }
        const unsigned position = bits.read(11);
        const unsigned length = bits.read(4) + 2;
        if (bits.overrun()) return {DecodeError::data_ends_early};
        if (!history.copy_from(position, length)) return kCopyPastOriginalSize;
    }
    history.flush();
    return {};
}

// -lz5-: a flag byte governs the next 8 items, lowest bit first. 1: a literal
// byte. 0: two bytes, a copy of 3 + (low 4 bits of the second) bytes from the
// 12-bit position made of the first byte and the high 4 bits of the second.
DecodeResult decode_lz5(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    BitReader bits(in);
    HistoryRing<kLz5Window> history(out, original_size, kLz5Window - 18);
    fill_lz5_history(history.bytes());
    unsigned flags = 0;  // the flag bits left, above a marker bit
    while (history.remaining() != 0) {
        if (flags <= 1) flags = bits.read(8) | 0x100;
        const bool literal = flags & 1;
        flags >>= 1;
        if (literal) {
            const auto byte = static_cast<std::uint8_t>(bits.read(8));
            if (bits.overrun()) return {DecodeError::data_ends_early};
            history.put(byte);
            continue;
        }
        const unsigned low = bits.read(8);
        const unsigned high = bits.read(8);
        if (bits.overrun()) return {DecodeError::data_ends_early};
        if (!history.copy_from(low | (high & 0xF0) << 4, (high & 0x0F) + 3))
            return kCopyPastOriginalSize;
    }
    history.flush();
    return {};
}

}  // namespace kestrow::lha
