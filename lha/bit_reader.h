// Most-significant-bit-first bit reader over a member's compressed bytes.
//
// The bit buffer is one 64-bit word, left-aligned: the next bit to read is
// bit 63, and every bit below the `count_` valid ones is either zero or a
// copy of the input bit that belongs there. A refill tops the buffer up to at
// least kRefillBits (56) bits. While 8 or more bytes are left in the current chunk it loads
// them with one big-endian word read, ORed in below the valid bits, and
// advances by the whole bytes that fit (the part of the next byte that also
// landed in the word is ORed in again, unchanged, by the next refill).
// Otherwise it goes byte by byte across chunk boundaries. Past the end of the
// input it supplies zero bits and counts them, so a decoder may look ahead
// freely and asks overrun() whether it has consumed bits the input never held.
//
// The bit buffer and the current chunk make a BitBuffer, a small value of four
// scalars: a decoder's inner loop copies it into a local so that its fields
// stay in registers while decoded bytes are stored (a byte store may alias
// anything the compiler cannot prove private), and copies it back when the
// loop ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lha/byte_order.h"
#include "lha/decoder_interface.h"

namespace kestrow::lha {

// The fewest bits a refill leaves in the buffer: what one step of a decoding
// loop may take after one refill (static_lz.h, pm1.cpp, pm2.cpp).
inline constexpr unsigned kRefillBits = 56;
// refill_word() sets the count to 56-63 by ORing in kRefillBits, which needs
// its low three bits clear and the next multiple of 8 to be the word's size.
static_assert(kRefillBits % 8 == 0 && kRefillBits + 8 == 64);

class BitBuffer {
public:
    // The next `n` bits (1 to 32) as a number, without consuming them.
    std::uint32_t peek(unsigned n) const { return static_cast<std::uint32_t>(buf_ >> (64 - n)); }

    // The whole bit buffer, next bit first.
    std::uint64_t peek_word() const { return buf_; }

    // Consumes `n` bits (at most the number available).
    void consume(unsigned n) {
        buf_ <<= n;
        count_ -= n;
    }

    // How many bits the buffer holds (while refill_word() keeps it filled).
    unsigned bits_held() const { return count_; }

    // True while the current chunk holds a whole word, so refill_word() may be used.
    bool word_available() const { return end_ - next_ >= 8; }

    // How many refill_word() calls in a row the current chunk allows (one
    // advances at most 7 bytes, and each needs a whole word).
    std::size_t refills_available() const {
        const std::ptrdiff_t bytes = end_ - next_;
        return bytes < 8 ? 0 : static_cast<std::size_t>(bytes - 8) / 7 + 1;
    }

    // Tops the buffer up to kRefillBits to 63 bits from the current chunk;
    // needs word_available().
    void refill_word() {
        buf_ |= load_be64(next_) >> count_;
        next_ += (63 - count_) >> 3;
        count_ |= kRefillBits;
    }

private:
    friend class BitReader;

    const std::uint8_t* next_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    std::uint64_t buf_ = 0;
    unsigned count_ = 0;  // bits in buf_, padding included
};

class BitReader {
public:
    explicit BitReader(CompressedInput& in) : in_(&in) {}

    // Makes at least `n` (at most kRefillBits) bits available to peek().
    void ensure(unsigned n) {
        if (buffer_.count_ < n) refill();
    }

    // The next `n` bits (1 to 32) as a number, without consuming them; needs ensure(n).
    std::uint32_t peek(unsigned n) const { return buffer_.peek(n); }

    // The whole bit buffer, next bit first; the first ensure()d bits are valid.
    std::uint64_t peek_word() const { return buffer_.peek_word(); }

    // Consumes `n` bits (at most the number made available).
    void consume(unsigned n) { buffer_.consume(n); }

    // Reads `n` bits (1 to 32).
    std::uint32_t read(unsigned n) {
        ensure(n);
        std::uint32_t v = peek(n);
        consume(n);
        return v;
    }

    // True once more bits were consumed than the input held.
    bool overrun() const { return padding_bits_ > buffer_.count_; }

    // True when the input ends within the next `n` bits (ensure(n) first).
    bool ends_within(unsigned n) const { return padding_bits_ + n > buffer_.count_; }

    // The buffer, for fast loops that copy it, use its word-wide refills, and
    // copy it back.
    BitBuffer& buffer() { return buffer_; }

private:
    void refill() {
        if (buffer_.word_available()) {
            buffer_.refill_word();
            return;
        }
        // Ends with kRefillBits to 63 bits, as refill_word() needs.
        while (buffer_.count_ < kRefillBits) {
            if (buffer_.next_ == buffer_.end_ && !next_chunk()) {
                padding_bits_ += 8;  // zero bits past the end
            } else {
                buffer_.buf_ |= static_cast<std::uint64_t>(*buffer_.next_++)
                                << (kRefillBits - buffer_.count_);
            }
            buffer_.count_ += 8;
        }
    }

    bool next_chunk() {
        if (exhausted_) return false;
        auto chunk = in_->next_chunk();
        if (chunk.empty()) {
            exhausted_ = true;
            return false;
        }
        buffer_.next_ = chunk.data();
        buffer_.end_ = buffer_.next_ + chunk.size();
        return true;
    }

    CompressedInput* in_;
    BitBuffer buffer_;
    std::uint64_t padding_bits_ = 0;  // zero bits added past the end of the input
    bool exhausted_ = false;
};

}  // namespace kestrow::lha
