// -lh1-: LZ77 over a 4 KiB history, with an adaptive Huffman code of 314
// symbols (256 literals, then copy lengths 3 .. 60) and a fixed prefix code for
// the upper 6 bits of each 12-bit copy position.
#include <array>
#include <cstdint>

#include "adaptive_huffman.h"
#include "bit_reader.h"
#include "decoders.h"
#include "history_ring.h"

namespace kestrow::lha {
namespace {

constexpr unsigned kSymbols = 314;
constexpr unsigned kPositionPrefixBits = 8;  // the longest code of the position prefix

// The position prefix code indexed by its next 8 bits: the upper 6 position
// bits and the code's length. Codes are canonical (shorter first, then in
// symbol order) from the lengths 3 (symbol 0), 4 (1-3), 5 (4-11), 6 (12-23),
// 7 (24-47) and 8 (48-63), which fill the code space exactly.
struct PrefixEntry {
    std::uint8_t symbol;
    std::uint8_t length;
};

constexpr std::array<PrefixEntry, 1u << kPositionPrefixBits> make_position_prefix_table() {
    constexpr unsigned kFirstSymbolOfLength[] = {0, 0, 0, 0, 1, 4, 12, 24, 48, 64};
    std::array<PrefixEntry, 1u << kPositionPrefixBits> table{};
    unsigned code = 0;  // the next code, as the first of the 8-bit indexes it covers
    for (unsigned length = 3; length <= kPositionPrefixBits; ++length) {
        const unsigned span = 1u << (kPositionPrefixBits - length);
        for (unsigned s = kFirstSymbolOfLength[length]; s < kFirstSymbolOfLength[length + 1]; ++s) {
            for (unsigned i = 0; i < span; ++i) {
                table[code + i] = {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(length)};
            }
            code += span;
        }
    }
    return table;
}

constexpr auto kPositionPrefix = make_position_prefix_table();

unsigned decode_position(BitReader& bits) {
    bits.ensure(kPositionPrefixBits + 6);
    const PrefixEntry entry = kPositionPrefix[bits.peek(kPositionPrefixBits)];
    bits.consume(entry.length);
    return (unsigned{entry.symbol} << 6) | bits.read(6);
}

}  // namespace

DecodeResult decode_lh1(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    BitReader bits(in);
    HistoryRing<4096> history(out, original_size);
    AdaptiveHuffmanTree symbols(kSymbols, 1);
    while (history.remaining() != 0) {
        const unsigned symbol = symbols.decode(bits);
        symbols.update(symbol);
        if (symbol < 256) {
            if (bits.overrun()) return {DecodeError::data_ends_early};
            history.put(static_cast<std::uint8_t>(symbol));
            continue;
        }
        const unsigned distance = decode_position(bits);
        if (bits.overrun()) return {DecodeError::data_ends_early};
        if (!history.copy_back(distance, symbol - 253)) {
            return {DecodeError::bad_data, "copy runs past the original size"};
        }
    }
    history.flush();
    return {};
}

}  // namespace kestrow::lha
