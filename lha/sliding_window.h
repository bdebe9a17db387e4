// The history window of the static Huffman LZ77 methods (-lh3- to -lh7-,
// -lhx-): decoded bytes are written straight into one flat buffer, and copies
// read back from it.
//
// Layout: the buffer holds up to D bytes of history (D, the dictionary size,
// bounds every copy distance) followed by a run of R = max(D, 256 KiB) new
// bytes, then room for one more code (the longest copy) and a little slack
// for the block-wise copies, which may write up to 32 bytes past a copy's end.
// Decoding starts at the first byte of the buffer. Once the write position
// passes D + R, the decoded run goes to the DecodedOutput (which keeps the
// CRC) in one piece and the last D bytes move to the front. A member shorter
// than D + R gets a buffer just large enough for it.
//
// History before the first byte counts as spaces. A copy that reaches back
// there is rare (it can only happen before the first move), so it is handled
// apart from the block-wise copy, and no byte outside what was written is ever
// read (the buffer is the thread's reused memory: bytes there from an earlier
// member are never looked at).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lha/decoder_interface.h"
#include "lha/reused_memory.h"

namespace kestrow::lha {

class SlidingWindow {
public:
    static constexpr std::size_t kMaxCopy = 514;  // the longest copy of any of these methods
    // The most bytes one code writes: the longest copy.
    static constexpr std::size_t kMaxCodeBytes = kMaxCopy;
    static constexpr std::size_t kSlack = 32;
    // The least run of new bytes between two moves of the history.
    static constexpr std::size_t kMinRun = 256 * 1024;

    SlidingWindow(std::size_t dictionary_size, std::uint64_t original_size, DecodedOutput& out);

    // The write position; decoders keep it in a local and store it back.
    std::uint8_t* next;

    // The first byte of the buffer: `next - begin()` bytes of history lie behind next.
    std::uint8_t* begin() const { return memory_.get(); }

    // Bytes still owed to the original size.
    std::uint64_t remaining() const {
        return end_offset_ - static_cast<std::size_t>(next - begin());
    }

    // While next is below this, one code of up to kMaxCodeBytes bytes fits both the
    // buffer and the original size, word-wide copy slack included.
    std::uint8_t* fast_limit() const { return fast_limit_; }

    // True when a whole dictionary of history lies behind next: every copy
    // distance up to the dictionary size stays inside the buffer.
    bool history_full() const {
        return static_cast<std::size_t>(next - begin()) >= dictionary_size_;
    }

    // Hands the decoded run to the output and moves the history to the front,
    // once next has passed the end of the run. Afterwards one code of up to
    // kMaxCodeBytes bytes always fits the buffer.
    void slide_if_full() {
        if (static_cast<std::size_t>(next - begin()) >= run_end_) slide();
    }

    // Hands the bytes decoded since the last move to the output.
    void flush();

    // Copies `length` bytes from `distance` bytes back (1 = the byte before
    // `to`) to `to`, each byte read after the one before it was written, and
    // returns the end of the copy. Needs distance <= to - begin() and `to`
    // below fast_limit(); may write up to kSlack - 1 bytes past the copy. Blocks of
    // the copy are moved whole when the distance is at least their size, so
    // that no block reads bytes it writes itself.
    static std::uint8_t* copy_fast(std::uint8_t* to, std::size_t distance, std::size_t length) {
        std::uint8_t* const end = to + length;
        const std::uint8_t* from = to - distance;
        if (distance >= 16) {
            copy_blocks<16>(to, from, end);
        } else if (distance >= 8) {
            copy_blocks<8>(to, from, end);
        } else if (distance == 1) {
            std::memset(to, from[0], length);
        } else {
            for (std::size_t i = 0; i < length; ++i)
                to[i] = from[i];
        }
        return end;
    }

    // Copies 32 bytes from `from` to `to`, the second 16 after the first are
    // written: a copy of up to 32 bytes from 16 or more back. Needs `to`
    // below fast_limit().
    static void copy_two_blocks(std::uint8_t* to, const std::uint8_t* from) {
        copy_block<16>(to, from);
        copy_block<16>(to + 16, from + 16);
    }

    // The same copy at next, written byte by byte, for any distance up to the
    // dictionary size (spaces before the first byte) and length up to
    // remaining(); advances next and writes nothing past the copy. Needs next
    // below the run end (slide_if_full()).
    void copy_exact(std::size_t distance, std::size_t length);

private:
    template <std::size_t Size>
    static void copy_block(std::uint8_t* dst, const std::uint8_t* src) {
        std::uint8_t block[Size];
        std::memcpy(block, src, Size);
        std::memcpy(dst, block, Size);
    }

    // Blocks of Size bytes (at most the distance) up to `end`: always two,
    // which covers most copies without a loop.
    template <std::size_t Size>
    static void copy_blocks(std::uint8_t* to, const std::uint8_t* from, const std::uint8_t* end) {
        copy_block<Size>(to, from);
        copy_block<Size>(to + Size, from + Size);
        for (to += 2 * Size, from += 2 * Size; to < end; to += Size, from += Size)
            copy_block<Size>(to, from);
    }

    // Where the run of new bytes ends, counted from begin(); the buffer's size.
    static std::size_t run_end(std::size_t dictionary_size);
    static std::size_t buffer_size(std::size_t dictionary_size, std::uint64_t original_size);

    void slide();
    void set_fast_limit();

    DecodedOutput& out_;
    std::size_t dictionary_size_;
    ReusedMemory memory_;
    std::size_t run_end_;       // slide once next is this far into the buffer
    std::uint8_t* flushed_;     // bytes before this went to the output already
    std::uint64_t end_offset_;  // where the member ends, counted from begin()
    std::uint8_t* fast_limit_;
};

}  // namespace kestrow::lha
