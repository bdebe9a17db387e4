/*
 * Reads the three codes at the head of a block and builds the decoding tables for its symbols and
 * positions. The length code comes first because it decodes the symbol code's lengths; its table
 * lives only for that one call, while the other two go into the caller's LzTables. All three steps
 * draw on the same BitReader in stream order, so the first failure has to stop the sequence.
 */
#include "lha/block_tables.h"

#include <algorithm>
#include <array>

namespace kestrow::lha {
namespace {

constexpr unsigned kLengthCodeCount = 19;
// Sizes the length array in read_short_code(), so no value table passed there may have more
// entries than this.
constexpr unsigned kMaxPositionCount = 64;
constexpr unsigned kLengthTableBits = 8;

using LengthCodeTable = HuffmanTable<kLengthTableBits, kLengthCodeCount>;

// Each symbol's value is its own number with no extra bits, so read_symbol_code() gets the symbol
// back by shifting the entry down by kBaseShift.
constexpr std::array<std::uint32_t, kLengthCodeCount> kLengthCodeValues = [] {
    std::array<std::uint32_t, kLengthCodeCount> values{};
    for (unsigned c = 0; c < kLengthCodeCount; ++c)
        values[c] = lz::number_value(c, 0);
    return values;
}();

// Reads the lengths of the length code or the position code (see
// block_tables.h) and builds `table` with `values`, one per symbol.
template <class Table>
DecodeResult read_short_code(BitReader& bits, unsigned count_bits, bool zero_count_after_third,
                             std::span<const std::uint32_t> values, Table& table) {
    const unsigned count = bits.read(count_bits);
    if (count == 0) {
        table.build_single(values, bits.read(count_bits));
        return {};
    }
    // Keeps the writes below inside the alphabet; a 5-bit count can reach 31, more than the 19
    // length codes.
    if (count > values.size()) return stream_fault(bits, "code-length count larger than its table");

    std::array<std::uint8_t, kMaxPositionCount> lengths{};
    unsigned i = 0;
    while (i < count) {
        unsigned length = bits.read(3);
        // A 7 is an open-ended length: bits 111 then 110 give 9. The limit also bounds the loop on
        // a long run of 1 bits.
        if (length == 7) {
            while (bits.read(1)) {
                if (++length > huffman::kMaxCodeLength)
                    return stream_fault(bits, "code length over 16 bits");
            }
        }
        lengths[i++] = static_cast<std::uint8_t>(length);
        // Tested after the increment, so the 2 bits are read even when the count is exactly 3. The
        // skip may carry i past the count, to 6 at most, which just ends the loop.
        if (zero_count_after_third && i == 3) i += bits.read(2);  // those lengths stay 0
    }
    // Covers the whole alphabet, not just the count; symbols beyond those sent keep length 0.
    if (const char* fault = table.build(std::span(lengths).first(values.size()), values.data()))
        return stream_fault(bits, fault);
    return {};
}

DecodeResult read_symbol_code(BitReader& bits, const LengthCodeTable& length_code,
                              const BlockAlphabets& alphabets, LzTables& tables) {
    const std::span<const std::uint32_t> values = alphabets.symbols;
    const unsigned count = bits.read(9);
    if (count == 0) {
        tables.symbols.build_single(values, bits.read(9));
        return {};
    }
    if (count > values.size()) return stream_fault(bits, "code-length count larger than its table");

    std::array<std::uint8_t, huffman::kMaxSymbols> lengths{};
    unsigned i = 0;
    while (i < count) {
        // A code may take up to 16 bits, and lookup() sees the raw word, so they must be in the
        // buffer first.
        bits.ensure(huffman::kMaxCodeLength);
        const std::uint32_t entry = length_code.lookup(bits.peek_word());
        if (entry & huffman::kInvalid) return stream_fault(bits, "invalid code-length code");
        bits.consume(entry & huffman::kBitsMask);
        const unsigned c = entry >> lz::kBaseShift;
        if (c > 2) {
            lengths[i++] = static_cast<std::uint8_t>(c - 2);
            continue;
        }
        // Runs are 1, 3 to 18 or 20 to 531 zeros; 19 zeros take two codes.
        const unsigned zeros = c == 0 ? 1 : c == 1 ? bits.read(4) + 3 : bits.read(9) + 20;
        // Since i < count <= values.size(), the subtraction cannot wrap. With 510 symbols, a count
        // of 100 and i at 95, a run of 20 ends at 100 in the first mode and at 115 in the second,
        // which also ends the loop.
        if (alphabets.zero_runs_end_at_the_count) {
            i = std::min(i + zeros, count);
        } else if (zeros > values.size() - i) {
            return stream_fault(bits, "zero run past the end of its table");
        } else {
            i += zeros;  // those lengths stay 0
        }
    }
    if (const char* fault =
            tables.symbols.build(std::span(lengths).first(values.size()), values.data()))
        return stream_fault(bits, fault);
    return {};
}

}  // namespace

DecodeResult read_block_tables(BitReader& bits, const BlockAlphabets& alphabets, LzTables& tables) {
    LengthCodeTable length_code;
    DecodeResult result = read_short_code(bits, 5, true, kLengthCodeValues, length_code);
    if (result.ok()) result = read_symbol_code(bits, length_code, alphabets, tables);
    // If this step fails, the new symbol table is already in place, so the tables are usable only
    // when the result is ok.
    if (result.ok())
        result = read_short_code(bits, alphabets.position_count_bits, false, alphabets.positions,
                                 tables.positions);
    return result;
}

}  // namespace kestrow::lha
