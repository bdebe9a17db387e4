// Fields read one after another from a word of upcoming input bits, for
// decoders that look a whole step up in one bit buffer and consume it in one
// go (or not at all, when the step turns out to need the careful path).
//
// The word is BitReader::peek_word(): the next bit at bit 63. The caller makes
// sure the fields it reads stay within the bits the reader made available.
#pragma once

#include <cstdint>

namespace kestrow::lha {

class BitWord {
public:
    explicit BitWord(std::uint64_t word) : word_(word) {}

    // The bits not read yet, next bit at bit 63.
    std::uint64_t peek() const { return word_ << used_; }

    // Reads `n` bits (0 to 32) as a number; 0 bits read nothing and give 0.
    std::uint32_t take(unsigned n) {
        // Shifting in two steps keeps n = 0 defined.
        const auto value = static_cast<std::uint32_t>((peek() >> 1) >> (63 - n));
        used_ += n;
        return value;
    }

    void skip(unsigned n) { used_ += n; }

    // The bits read so far.
    unsigned used() const { return used_; }

private:
    std::uint64_t word_;
    unsigned used_ = 0;
};

}  // namespace kestrow::lha
