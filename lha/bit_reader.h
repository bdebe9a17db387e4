// Most-significant-bit-first bit reader over a member's compressed bytes.
//
// The bit buffer is one 64-bit word, left-aligned: the next bit to read is
// bit 63. A refill tops it up to at least 56 bits; while 8 or more bytes are
// left in the current chunk it loads them with one big-endian word read,
// otherwise byte by byte across chunk boundaries. Past the end of the input it
// supplies zero bits and counts them, so a decoder may look ahead freely and
// asks overrun() whether it has consumed bits the input never held.
#pragma once

#include <cstdint>
#include <cstring>

#include "decoder.h"

namespace kestrow::lha {

class BitReader {
public:
    explicit BitReader(CompressedInput& in) : in_(in) {}

    // Makes at least `n` (at most 56) bits available to peek().
    void ensure(unsigned n) {
        if (count_ < n) refill();
    }

    // The next `n` bits (1 to 32) as a number, without consuming them; needs ensure(n).
    std::uint32_t peek(unsigned n) const { return static_cast<std::uint32_t>(buf_ >> (64 - n)); }

    // Consumes `n` bits (at most the number made available).
    void consume(unsigned n) {
        buf_ <<= n;
        count_ -= n;
    }

    // Reads `n` bits (1 to 32).
    std::uint32_t read(unsigned n) {
        ensure(n);
        std::uint32_t v = peek(n);
        consume(n);
        return v;
    }

    // True once more bits were consumed than the input held.
    bool overrun() const { return padding_bits_ > count_; }

private:
    void refill() {
        if (end_ - next_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, next_, 8);
            word = __builtin_bswap64(word);
            buf_ |= word >> count_;
            next_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        while (count_ <= 56) {
            if (next_ == end_ && !next_chunk()) {
                padding_bits_ += 8;  // zero bits past the end
            } else {
                buf_ |= static_cast<std::uint64_t>(*next_++) << (56 - count_);
            }
            count_ += 8;
        }
    }

    bool next_chunk() {
        if (exhausted_) return false;
        auto chunk = in_.next_chunk();
        if (chunk.empty()) {
            exhausted_ = true;
            return false;
        }
        next_ = chunk.data();
        end_ = next_ + chunk.size();
        return true;
    }

    CompressedInput& in_;
    const std::uint8_t* next_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    std::uint64_t buf_ = 0;
    unsigned count_ = 0;               // bits in buf_, padding included
    std::uint64_t padding_bits_ = 0;   // zero bits added past the end of the input
    bool exhausted_ = false;
};

}  // namespace kestrow::lha
