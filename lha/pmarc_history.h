// What the two PMarc methods (-pm1-, -pm2-) write to: the sliding window of
// decoded bytes and the move-to-front list that literals are taken from, kept
// up to date with every output byte.
//
// PMarc streams have no end code: decoding stops once the original size is
// reached, and the rest of a copy that runs past it is dropped.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "lha/decoder_interface.h"
#include "lha/move_to_front.h"
#include "lha/sliding_window.h"

namespace kestrow::lha {

class PmarcHistory {
public:
    PmarcHistory(std::size_t history_size, std::uint64_t original_size, DecodedOutput& out)
        : window(history_size, original_size, out), original_size_(original_size) {}

    SlidingWindow window;

    // The bytes output so far.
    std::uint64_t produced() const { return original_size_ - window.remaining(); }

    // Writes the literal at list position `position` at `next`, below
    // window.fast_limit(); returns the new write position.
    std::uint8_t* literal(std::uint8_t* next, unsigned position) {
        *next = list_.take(position);
        return next + 1;
    }

    // Writes at `next`, below window.fast_limit(), a copy of `length` bytes
    // that starts `distance` + 1 bytes back, each byte read after the one
    // before it was written (spaces before the first byte); returns the new
    // write position.
    std::uint8_t* copy(std::uint8_t* next, unsigned distance, unsigned length) {
        if (distance < static_cast<std::size_t>(next - window.begin())) [[likely]] {
            SlidingWindow::copy_fast(next, distance + 1, length);
        } else {
            window.next = next;
            window.copy_exact(distance + 1, length);
        }
        list_.note(next, length);
        return next + length;
    }

    // The careful forms, at window.next after window.slide_if_full(); they
    // write nothing past the original size.
    void put_literal(unsigned position) { window.next = literal(window.next, position); }

    void put_copy(unsigned distance, unsigned length) {
        const auto kept =
            static_cast<unsigned>(std::min<std::uint64_t>(length, window.remaining()));
        std::uint8_t* const at = window.next;
        window.copy_exact(distance + 1, kept);
        list_.note(at, kept);
    }

private:
    MoveToFrontList list_;
    std::uint64_t original_size_;
};

}  // namespace kestrow::lha
