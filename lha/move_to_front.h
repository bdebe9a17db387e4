// The move-to-front list of the PMarc methods (-pm1-, -pm2-). A literal is
// sent as a position 0-255 in a list that holds each byte value once;
// position 0 is the byte output last. After every output byte, from a literal
// or a copy, that value moves to position 0 and the values in front of it
// move back by one.
//
// The list starts, position 0 first, with 0x20-0x7F, 0x00-0x1F, 0xA0-0xDF,
// 0x80-0x9F and 0xE0-0xFF, each ascending: a first literal at position 0 is a
// space, at position 96 the byte 0x00.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestrow::lha {

class MoveToFrontList {
public:
    MoveToFrontList() {
        std::uint8_t* at = values_.data();
        for (auto [first, last] : {std::array<unsigned, 2>{0x20, 0x7F},
                                   {0x00, 0x1F},
                                   {0xA0, 0xDF},
                                   {0x80, 0x9F},
                                   {0xE0, 0xFF}}) {
            for (unsigned value = first; value <= last; ++value)
                *at++ = static_cast<std::uint8_t>(value);
        }
    }

    // The value at `position` (0-255), which moves to the front.
    std::uint8_t take(unsigned position) {
        const std::uint8_t value = values_[position];
        move_to_front(value);
        return value;
    }

    // Moves the `n` bytes at `bytes` to the front one after another, as their
    // output requires.
    void note(const std::uint8_t* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            move_to_front(bytes[i]);
    }

private:
    static constexpr std::uint64_t kOnes = 0x0101010101010101;

    // Eight list bytes as a word, the first in the low byte.
    std::uint64_t load(std::size_t at) const {
        std::uint64_t word;
        std::memcpy(&word, values_.data() + at, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        return word;
    }

    void store(std::size_t at, std::uint64_t word) {
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        std::memcpy(values_.data() + at, &word, 8);
    }

    // Looks for `value` eight positions at a time while moving the values in
    // front of it back by one, a word at a time: a value usually stands near
    // the front, and no call or byte loop is needed.
    void move_to_front(std::uint8_t value) {
        if (values_[0] == value) return;  // runs of one byte are common
        std::uint64_t carry = value;      // goes to the first position of the word
        for (std::size_t at = 0; at < values_.size(); at += 8) {
            const std::uint64_t word = load(at);
            const std::uint64_t x = word ^ (kOnes * value);
            // The lowest byte of x that is zero has its top bit set here (a
            // borrow may mark bytes above it too, never one below).
            const std::uint64_t zero = (x - kOnes) & ~x & (kOnes << 7);
            if (zero != 0) {
                // The bytes up to the value's take the shifted word, the rest stay.
                const int kept = std::countr_zero(zero) + 1;
                const std::uint64_t shifted =
                    kept == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kept) - 1;
                store(at, (((word << 8) | carry) & shifted) | (word & ~shifted));
                return;
            }
            store(at, (word << 8) | carry);
            carry = word >> 56;
        }
    }

    std::array<std::uint8_t, 256> values_;
};

}  // namespace kestrow::lha
