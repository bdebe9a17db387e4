/*
 * Manages the positions in the history buffer and makes the copies that may start before its first
 * byte. The constructor sizes the buffer for the member, flush() sends out the bytes between
 * flushed_ and next, and slide() flushes before it moves the history. Positions count from
 * begin(), so a slide must adjust next, flushed_, end_offset_ and the fast limit together.
 */
#include "lha/sliding_window.h"

#include <algorithm>

namespace kestrow::lha {

// The window of -lh7- (the largest dictionary most archives use) is kept for the next member.
static_assert(ReusedMemory::kLargestKeptWindow >= 64 * 1024 + SlidingWindow::kMinRun +
                                                      SlidingWindow::kMaxCodeBytes +
                                                      SlidingWindow::kSlack);

SlidingWindow::SlidingWindow(std::size_t dictionary_size, std::uint64_t original_size,
                             DecodedOutput& out)
    : out_(out),
      dictionary_size_(dictionary_size),
      memory_(BlockUse::window, buffer_size(dictionary_size, original_size)),
      run_end_(run_end(dictionary_size)),
      end_offset_(original_size) {
    next = flushed_ = begin();
    set_fast_limit();
}

std::size_t SlidingWindow::run_end(std::size_t dictionary_size) {
    return dictionary_size + std::max(dictionary_size, kMinRun);
}

std::size_t SlidingWindow::buffer_size(std::size_t dictionary_size, std::uint64_t original_size) {
    // A 1000-byte member gets 1000 + 514 + 32 = 1546 bytes.
    const std::uint64_t used = std::min<std::uint64_t>(original_size, run_end(dictionary_size));
    return static_cast<std::size_t>(used) + kMaxCodeBytes + kSlack;
}

void SlidingWindow::set_fast_limit() {
    // With end_offset_ at 514 or less the limit is begin() itself, so next is never below it.
    const std::uint64_t member_limit =
        end_offset_ >= kMaxCodeBytes ? end_offset_ - kMaxCodeBytes : 0;
    fast_limit_ =
        begin() + static_cast<std::size_t>(std::min<std::uint64_t>(member_limit, run_end_));
}

void SlidingWindow::flush() {
    out_.write(flushed_, static_cast<std::size_t>(next - flushed_));
    flushed_ = next;
}

void SlidingWindow::slide() {
    flush();
    const std::size_t shift = static_cast<std::size_t>(next - begin()) - dictionary_size_;
    std::memmove(begin(), begin() + shift, dictionary_size_);
    // next drops by the same shift, so remaining() is unchanged.
    end_offset_ -= shift;
    next = flushed_ = begin() + dictionary_size_;
    set_fast_limit();
}

void SlidingWindow::copy_exact(std::size_t distance, std::size_t length) {
    const std::size_t behind = static_cast<std::size_t>(next - begin());
    std::size_t spaces = 0;
    // With 4 bytes behind, distance 10 and length 8 give 6 spaces, then the buffer's first two
    // bytes.
    if (distance > behind) spaces = std::min(length, distance - behind);
    std::memset(next, ' ', spaces);
    for (std::size_t i = spaces; i < length; ++i)
        next[i] = *(next + i - distance);  // (next + i) - distance stays in the buffer
    next += length;
}

}  // namespace kestrow::lha
