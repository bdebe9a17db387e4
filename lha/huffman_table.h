// Decoding tables for canonical Huffman codes read most significant bit first.
//
// The code follows from the code lengths alone: shorter codes first and,
// within one length, in symbol order. Lengths run from 1 to 16 bits; 0 means
// the symbol has no code.
//
// Table layout. The first 2^TableBits entries are the primary table, indexed
// by the next TableBits bits of the input. A code of at most TableBits bits
// fills every primary entry that starts with it. A longer code lives in a
// sub-table of 2^(16 - TableBits) entries, indexed by the bits that follow the
// first TableBits; the primary entry for those first bits links to it. Sub-
// tables follow the primary table, one for each primary entry that has longer
// codes under it.
//
// Each entry is 32 bits:
//   bits 0-5   the bits the entry takes: the code length plus bits 0-5 of the
//              caller's value, which count the bits after the code that belong
//              to the symbol (the extra bits of a number, say; 0 for most), so
//              that a decoder consumes code and extra bits with one shift
//   bit 6      kInvalid: no code starts with these bits (the lengths left the code
//              incomplete), or the caller marked the symbol as one that must not
//              occur. With a non-zero number in bits 8-31 the entry is a link to
//              the sub-table that starts at that index instead; lookup() follows
//              links, so a looked-up entry is never one.
//   bits 7-31  the rest of the value the caller gave for the symbol
// The single-symbol form (a table where every code is the same symbol and
// takes no bits) fills the primary table with that symbol's value.
//
// Numbers. A table built with NumberShift > 0 holds in bits NumberShift-31
// of each entry a number n that the symbol's extra bits add to, less the
// symbol's code shifted left by the number of extra bits, modulo
// 2^(32 - NumberShift). The bits the entry takes, read as one number (code
// first, extra bits last), plus that field give n plus the extra bits, so a
// decoder finds the value with one shift and one addition (number_at()).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrow::lha {

namespace huffman {
inline constexpr unsigned kMaxCodeLength = 16;
inline constexpr std::size_t kMaxSymbols = 510;  // the largest alphabet of any method
inline constexpr std::uint32_t kBitsMask = 0x3F;
inline constexpr std::uint32_t kInvalid = 0x40;
inline constexpr unsigned kValueShift = 7;  // the lowest bit of a caller's value above bits 0-5
inline constexpr unsigned kLinkShift = 8;

// Builds the table for the code with the given lengths (at most kMaxSymbols)
// into `table` (which holds at least 2^table_bits + min(2^table_bits,
// lengths.size()) sub-tables). values[s] is the caller's value for symbol s:
// kInvalid, or bits 0-5 at most 47 (the bits after the code), bit 6 zero and
// bits 7-31 as the caller likes. number_shift: 0, or the lowest bit of the
// numbers (see above). Returns nullptr when built, else a short static text
// naming the fault.
const char* build_table(std::span<const std::uint8_t> lengths, const std::uint32_t* values,
                        unsigned table_bits, std::uint32_t* table, unsigned number_shift = 0);

// The number in bits NumberShift-31 of `entry`, looked up in a table of
// numbers for the code at the top of `word`, plus its extra bits, modulo
// 2^(32 - NumberShift).
template <unsigned NumberShift>
std::uint32_t number_at(std::uint64_t word, std::uint32_t entry) {
    // Shifting in two steps keeps 0 bits taken defined.
    const auto taken_bits = static_cast<std::uint32_t>((word >> 1) >> (63 - (entry & kBitsMask)));
    return (taken_bits + (entry >> NumberShift)) & ((std::uint32_t{1} << (32 - NumberShift)) - 1);
}
}  // namespace huffman

template <unsigned TableBits, unsigned MaxSymbols, unsigned NumberShift = 0>
class HuffmanTable {
public:
    static_assert(MaxSymbols <= huffman::kMaxSymbols);
    static constexpr unsigned kSubTableBits = huffman::kMaxCodeLength - TableBits;
    static constexpr std::size_t kSize =
        (std::size_t{1} << TableBits) +
        (std::min<std::size_t>(std::size_t{1} << TableBits, MaxSymbols) << kSubTableBits);

    // Builds the code for `lengths` (at most MaxSymbols); nullptr or the fault.
    const char* build(std::span<const std::uint8_t> lengths, const std::uint32_t* values) {
        if (lengths.size() > MaxSymbols) return "too many code lengths";
        return huffman::build_table(lengths, values, TableBits, entries_.data(), NumberShift);
    }

    // Every code decodes to `symbol` and takes no bits: the table a block
    // sends as the one symbol it uses. A symbol outside `values` (the caller's
    // value of each symbol of the alphabet) is kInvalid whenever it is decoded.
    void build_single(std::span<const std::uint32_t> values, unsigned symbol) {
        std::fill_n(entries_.begin(), std::size_t{1} << TableBits,
                    symbol < values.size() ? values[symbol] : huffman::kInvalid);
    }

    // The primary table's entry for the code at the top of `word`: the
    // entry itself, or, when the code is longer than TableBits, a link
    // (kInvalid set, see above) that lookup() would follow.
    std::uint32_t primary(std::uint64_t word) const { return entries_[word >> (64 - TableBits)]; }

    // The entry for the code at the top of `word` (the next input bits, first bit
    // at bit 63; at least 16 of them valid).
    std::uint32_t lookup(std::uint64_t word) const {
        std::uint32_t entry = entries_[word >> (64 - TableBits)];
        if ((entry & huffman::kInvalid) && entry >> huffman::kLinkShift) [[unlikely]]
            entry = entries_[(entry >> huffman::kLinkShift) +
                             ((word << TableBits) >> (64 - kSubTableBits))];
        return entry;
    }

private:
    std::array<std::uint32_t, kSize> entries_;
};

}  // namespace kestrow::lha
