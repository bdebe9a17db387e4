// -lh3-: LZ77 over an 8 KiB history with static Huffman codes sent block by
// block, in a form of its own. A block header, bits most significant first,
// after the code count that all these methods share (static_lz.h):
//   286 symbol code lengths, one each: a 1 bit and 4 bits n give the length
//             n + 1, a 0 bit gives 0. When the first three lengths are all 1,
//             9 bits name the one symbol every code decodes to (taking no
//             bits) instead of the rest.
//   1 bit     1: 128 position code lengths of 4 bits each follow (when the
//             first three are all 1, 7 bits name the single position symbol
//             instead of the rest); 0: the fixed position code lengths below.
// Then the codes. Symbols 0-255 are literal bytes; a symbol c of 256-284
// copies c - 253 bytes (3-31); symbol 285 is followed by 8 bits that add to it
// (32-287 bytes). The distance is the position symbol times 64 plus 6 further
// bits; the copy starts distance + 1 bytes back.
#include <array>
#include <span>

#include "lha/method_decoders.h"
#include "lha/static_lz.h"

namespace kestrow::lha {
namespace {

constexpr unsigned kSymbolCount = 286;
constexpr unsigned kPositionCount = 128;
constexpr std::size_t kDictionarySize = 8 * 1024;

constexpr std::array<std::uint32_t, kSymbolCount> kSymbolValues = [] {
    std::array<std::uint32_t, kSymbolCount> values{};
    for (unsigned c = 0; c < kSymbolCount; ++c)
        values[c] = c < 256 ? lz::literal_value(c) : lz::number_value(c - 253, c == 285 ? 8 : 0);
    return values;
}();

constexpr std::array<std::uint32_t, kPositionCount> kPositionValues = [] {
    std::array<std::uint32_t, kPositionCount> values{};
    for (unsigned p = 0; p < kPositionCount; ++p)
        values[p] = lz::position_value(p * 64, 6);
    return values;
}();

constexpr std::array<std::uint8_t, kPositionCount> kFixedPositionLengths = [] {
    std::array<std::uint8_t, kPositionCount> lengths{};
    // Symbols up to each bound get the length beside it.
    constexpr std::array<std::array<unsigned, 2>, 7> kRuns{
        {{0, 2}, {2, 4}, {5, 5}, {12, 6}, {30, 7}, {77, 8}, {127, 9}}};
    unsigned p = 0;
    for (const auto& [last, length] : kRuns)
        while (p <= last)
            lengths[p++] = static_cast<std::uint8_t>(length);
    return lengths;
}();

// Reads a code length per symbol of `values` with `read_length`, or, when the
// first three are all 1, a single symbol of `symbol_bits` bits; builds `table`.
template <class Table, class ReadLength>
DecodeResult read_code(BitReader& bits, unsigned symbol_bits, std::span<const std::uint32_t> values,
                       Table& table, ReadLength read_length) {
    std::array<std::uint8_t, kSymbolCount> lengths{};
    for (unsigned i = 0; i < 3; ++i)
        lengths[i] = static_cast<std::uint8_t>(read_length());
    if (lengths[0] == 1 && lengths[1] == 1 && lengths[2] == 1) {
        table.build_single(values, bits.read(symbol_bits));
        return {};
    }
    for (unsigned i = 3; i < values.size(); ++i)
        lengths[i] = static_cast<std::uint8_t>(read_length());
    if (const char* fault = table.build(std::span(lengths).first(values.size()), values.data()))
        return stream_fault(bits, fault);
    return {};
}

class Lh3BlockReader final : public BlockReader {
public:
    DecodeResult read_tables(BitReader& bits, LzTables& tables) const override {
        DecodeResult result = read_code(bits, 9, kSymbolValues, tables.symbols,
                                        [&bits] { return bits.read(1) ? bits.read(4) + 1 : 0; });
        if (!result.ok()) return result;
        if (bits.read(1))
            return read_code(bits, 7, kPositionValues, tables.positions,
                             [&bits] { return bits.read(4); });
        if (const char* fault =
                tables.positions.build(kFixedPositionLengths, kPositionValues.data()))
            return {DecodeError::bad_data, fault};  // cannot happen: the fixed code is complete
        return {};
    }
};

const Lh3BlockReader kBlocks;

}  // namespace

DecodeResult decode_lh3(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return decode_static_lz(in, original_size, out, kDictionarySize, kBlocks);
}

}  // namespace kestrow::lha
