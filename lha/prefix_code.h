// Decoding tables for fixed prefix codes whose code words may be followed by
// extra bits that add to a base: the codes of -pm1-, which are part of the
// format rather than sent in the stream.
//
// Table layout: 2^TableBits entries, indexed by the next TableBits input bits.
// A code word fills every entry that starts with it. When the code word and
// its extra bits fit the index together, the extra bits are resolved in the
// table too: each of their values gets its own entries, which hold base +
// value, so that one lookup gives the result. Otherwise the entries hold the
// base and the number of extra bits still to read after the code word.
//
// Each entry is 32 bits:
//   bits 0-4    the bits the entry accounts for: the code word, and its extra
//               bits when they are resolved
//   bits 8-12   extra bits still to read after those
//   bits 16-31  the value, or the base that the extra bits add to
// Every code word with its extra bits takes at least one bit, so an entry of 0
// belongs to no code word.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "lha/bit_word.h"

namespace kestrow::lha {

template <unsigned TableBits>
class PrefixTable {
public:
    static_assert(TableBits <= 16);

    // Adds the code word held in the low `length` bits of `code` (at most
    // TableBits), followed by `extra_bits` bits v that decode to base + v.
    constexpr void add(std::uint32_t code, unsigned length, unsigned extra_bits,
                       std::uint32_t base) {
        const unsigned total = length + extra_bits;
        if (total > TableBits) {
            fill(code, length, entry(length, extra_bits, base));
            return;
        }
        for (std::uint32_t v = 0; v < (std::uint32_t{1} << extra_bits); ++v)
            fill((code << extra_bits) | v, total, entry(total, 0, base + v));
    }

    // Adds the code words of `words`, bit strings read left to right and
    // separated by '|' (an empty string is a code word of no bits), each
    // followed by `extra_bits` bits v that decode to base + v.
    constexpr void add(const char* words, unsigned extra_bits, std::uint32_t base) {
        std::uint32_t code = 0;
        unsigned length = 0;
        for (const char* c = words;; ++c) {
            if (*c == '0' || *c == '1') {
                code = (code << 1) | static_cast<std::uint32_t>(*c - '0');
                ++length;
                continue;
            }
            add(code, length, extra_bits, base);
            if (*c == '\0') return;
            code = 0;
            length = 0;
        }
    }

    // True when every bit string starts with a code word: any input decodes.
    constexpr bool complete() const {
        return std::none_of(entries_.begin(), entries_.end(),
                            [](std::uint32_t e) { return e == 0; });
    }

    // Reads a code word and its extra bits; needs a complete table.
    std::uint32_t decode(BitWord& bits) const {
        const std::uint32_t e = entries_[bits.peek() >> (64 - TableBits)];
        bits.skip(e & 0x1F);
        return (e >> 16) + bits.take((e >> 8) & 0x1F);
    }

private:
    static constexpr std::uint32_t entry(unsigned bits, unsigned extra_bits, std::uint32_t value) {
        return (value << 16) | (extra_bits << 8) | bits;
    }

    constexpr void fill(std::uint32_t code, unsigned length, std::uint32_t e) {
        const unsigned free_bits = TableBits - length;
        std::fill_n(entries_.begin() + (code << free_bits), std::uint32_t{1} << free_bits, e);
    }

    std::array<std::uint32_t, std::size_t{1} << TableBits> entries_{};
};

}  // namespace kestrow::lha
