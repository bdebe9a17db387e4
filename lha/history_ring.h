// The history window of the LZ77 methods with a small window (-lh1-, -lh2-,
// -lzs-, -lz5-): a ring of decoded bytes that copies read from, flushed to the
// DecodedOutput a whole ring at a time.
//
// The ring also counts down the bytes still owed to the original size: a copy
// that would run past it is refused, so nothing beyond the original size is
// ever written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lha/decoder_interface.h"

namespace kestrow::lha {

// A decoder's answer when the ring refuses a copy.
inline constexpr DecodeResult kCopyPastOriginalSize{DecodeError::bad_data,
                                                    "copy runs past the original size"};

template <unsigned Size>
class HistoryRing {
    static_assert((Size & (Size - 1)) == 0, "the ring size must be a power of two");

public:
    static constexpr unsigned kMask = Size - 1;

    // A ring filled with spaces, the first byte going to `start`.
    HistoryRing(DecodedOutput& out, std::uint64_t original_size, unsigned start = 0)
        : out_(out),
          remaining_(original_size),
          original_size_(original_size),
          pos_(start & kMask),
          flushed_(pos_) {
        bytes_.fill(' ');
    }

    // The ring contents, for methods that start from a history of their own.
    std::array<std::uint8_t, Size>& bytes() { return bytes_; }

    std::uint64_t remaining() const { return remaining_; }
    std::uint64_t produced() const { return original_size_ - remaining_; }

    // Appends one byte; needs remaining() > 0.
    void put(std::uint8_t byte) {
        bytes_[pos_] = byte;
        --remaining_;
        if (++pos_ == Size) wrap();
    }

    // Copies `length` bytes starting at ring position `source` (taken modulo
    // the ring size). Source and destination may overlap: each byte is read
    // after the one before it was written, as LZ77 requires. False, and
    // nothing written, when the copy would run past the original size.
    bool copy_from(unsigned source, unsigned length) {
        if (length > remaining_) return false;
        remaining_ -= length;
        source &= kMask;
        if (pos_ + length < Size && source + length <= Size) {
            // Neither side reaches the end of the ring. A source at or after
            // the destination, or far enough behind it, is copied at once; a
            // source one byte behind repeats that byte; otherwise the copy
            // reads bytes it has just written.
            std::uint8_t* const to = bytes_.data() + pos_;
            const std::uint8_t* const from = bytes_.data() + source;
            if (from >= to || to - from >= std::ptrdiff_t{length}) {
                std::memmove(to, from, length);
            } else if (to - from == 1) {
                std::memset(to, *from, length);
            } else {
                for (unsigned i = 0; i < length; ++i)
                    to[i] = from[i];
            }
            pos_ += length;
            return true;
        }
        for (unsigned i = 0; i < length; ++i) {
            bytes_[pos_] = bytes_[(source + i) & kMask];
            if (++pos_ == Size) wrap();
        }
        return true;
    }

    // Copies `length` bytes from `distance` + 1 bytes back.
    bool copy_back(unsigned distance, unsigned length) {
        return copy_from(pos_ - distance - 1, length);
    }

    // Hands the bytes not yet flushed to the output.
    void flush() {
        out_.write(bytes_.data() + flushed_, pos_ - flushed_);
        flushed_ = pos_;
    }

private:
    void wrap() {
        out_.write(bytes_.data() + flushed_, Size - flushed_);
        pos_ = 0;
        flushed_ = 0;
    }

    DecodedOutput& out_;
    std::uint64_t remaining_;
    std::uint64_t original_size_;
    unsigned pos_;
    unsigned flushed_;
    std::array<std::uint8_t, Size> bytes_;
};

}  // namespace kestrow::lha
