// Decoding tables for the Huffman codes that -pm2- sends: up to 31 symbols,
// with code lengths of any size (the format allows up to 133 bits, although
// real streams keep them short).
//
// The codes follow from the lengths: shorter codes first and, within one
// length, in symbol order; a length of 0 means no code. A set of lengths that
// over-fills the code space is refused when built. One that leaves part of it
// unused is accepted: reading a bit string that starts no code is the fault.
//
// Table layout: 2^TableBits entries indexed by the next TableBits input bits.
// A code of at most TableBits bits fills every entry that starts with it. The
// entries after the last such code are all kLong: a code that starts there is
// read bit by bit by decode_long(), which also finds the bit strings that
// belong to no code. Each entry is 16 bits:
//   bits 0-4   the code length (0 in the single-symbol form: no bits)
//   bit 5      kLong: the code is longer than TableBits, see decode_long()
//   bit 6      kInvalid: no code starts with these bits, or its symbol is one
//              that must not occur
//   bits 8-15  the symbol
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "lha/bit_reader.h"

namespace kestrow::lha {

namespace pm2_code {
inline constexpr std::uint16_t kLengthMask = 0x1F;
inline constexpr std::uint16_t kLong = 0x20;
inline constexpr std::uint16_t kInvalid = 0x40;
inline constexpr unsigned kSymbolShift = 8;
inline constexpr unsigned kMaxLength = 133;
}  // namespace pm2_code

template <unsigned TableBits, unsigned MaxSymbols>
class Pm2Code {
public:
    // A code with no symbols: nothing decodes.
    Pm2Code() { entries_.fill(pm2_code::kInvalid); }

    // Builds the code for `lengths` (at most MaxSymbols, each at most
    // pm2_code::kMaxLength); symbols from `usable` on are refused when read.
    // Returns nullptr, or a short static text naming the fault.
    const char* build(std::span<const std::uint8_t> lengths, unsigned usable) {
        count_.fill(0);
        max_length_ = 0;
        for (std::uint8_t length : lengths) {
            ++count_[length];
            max_length_ = std::max<unsigned>(max_length_, length);
        }
        count_[0] = 0;
        // The codes still free at each length, from 1 at length 0. Once there
        // are as many as there are symbols, no set of lengths can use them up,
        // so the number is capped there.
        std::uint32_t free = 1;
        for (unsigned length = 1; length <= max_length_; ++length) {
            free *= 2;
            if (count_[length] > free) return "over-subscribed code lengths";
            free = std::min<std::uint32_t>(free - count_[length], MaxSymbols);
        }

        unsigned next = 0;
        for (unsigned length = 1; length <= max_length_; ++length) {
            for (std::size_t s = 0; s < lengths.size(); ++s)
                if (lengths[s] == length) sorted_[next++] = static_cast<std::uint8_t>(s);
        }
        usable_ = usable;

        entries_.fill(pm2_code::kInvalid);
        std::uint32_t code = 0;  // the next code, as a number of `length` bits
        next = 0;
        for (unsigned length = 1; length <= std::min(max_length_, TableBits); ++length) {
            if (length > 1) code <<= 1;
            const unsigned free_bits = TableBits - length;
            for (unsigned i = 0; i < count_[length]; ++i, ++code)
                std::fill_n(entries_.begin() + (code << free_bits), std::uint32_t{1} << free_bits,
                            entry(sorted_[next++], length));
        }
        // Here `code` is the first TableBits-bit string that no short code took.
        if (max_length_ > TableBits)
            std::fill(entries_.begin() + code, entries_.end(), pm2_code::kLong);
        return nullptr;
    }

    // Every code is `symbol` and takes no bits.
    void build_single(unsigned symbol, unsigned usable) {
        max_length_ = 0;
        usable_ = usable;
        entries_.fill(entry(symbol, 0));
    }

    // The entry for the code at the top of `word` (the next input bits, first
    // bit at bit 63; at least TableBits of them valid).
    std::uint16_t lookup(std::uint64_t word) const { return entries_[word >> (64 - TableBits)]; }

    static unsigned symbol(std::uint16_t entry) { return entry >> pm2_code::kSymbolShift; }

    // Reads a code bit by bit, for a kLong entry. Nothing when the bits belong
    // to no code, or to a symbol that must not occur.
    std::optional<unsigned> decode_long(BitReader& bits) const {
        // d: the bits read so far as a number, minus the first code of their length.
        std::uint32_t d = 0;
        unsigned index = 0;
        for (unsigned length = 1; length <= max_length_; ++length) {
            d = 2 * d + bits.read(1);
            if (d < count_[length]) {
                const unsigned s = sorted_[index + d];
                if (s >= usable_) return std::nullopt;
                return s;
            }
            d -= count_[length];
            index += count_[length];
            // d only grows from here: past every symbol, it never comes back.
            if (d >= MaxSymbols) return std::nullopt;
        }
        return std::nullopt;
    }

private:
    std::uint16_t entry(unsigned symbol, unsigned length) const {
        return static_cast<std::uint16_t>((symbol << pm2_code::kSymbolShift) | length |
                                          (symbol >= usable_ ? pm2_code::kInvalid : 0));
    }

    std::array<std::uint16_t, std::size_t{1} << TableBits> entries_;
    std::array<std::uint8_t, pm2_code::kMaxLength + 1> count_{};
    std::array<std::uint8_t, MaxSymbols> sorted_{};  // symbols in code order
    unsigned max_length_ = 0;
    unsigned usable_ = 0;
};

}  // namespace kestrow::lha
