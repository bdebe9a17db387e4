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
        std::memmove(values_.data() + 1, values_.data(), position);
        values_[0] = value;
        return value;
    }

    // Moves the `n` bytes at `bytes` to the front one after another, as their
    // output requires.
    void note(const std::uint8_t* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t value = bytes[i];
            if (values_[0] == value) continue;  // runs of one byte are common
            const auto* at =
                static_cast<const std::uint8_t*>(std::memchr(values_.data() + 1, value, 255));
            std::memmove(values_.data() + 1, values_.data(), at - values_.data());
            values_[0] = value;
        }
    }

private:
    std::array<std::uint8_t, 256> values_;
};

}  // namespace kestrow::lha
