#include "lha/sliding_window.h"

#include <algorithm>

namespace kestrow::lha {
namespace {
constexpr std::size_t kMinRun = 256 * 1024;
}

SlidingWindow::SlidingWindow(std::size_t dictionary_size, std::uint64_t original_size,
                             DecodedOutput& out)
    : out_(out), dictionary_size_(dictionary_size), end_offset_(original_size) {
    const std::size_t full = dictionary_size + std::max(dictionary_size, kMinRun);
    const std::size_t used = static_cast<std::size_t>(std::min<std::uint64_t>(original_size, full));
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(used + kMaxCodeBytes + kSlack);
    next = flushed_ = buffer_.get();
    run_end_ = full;
    set_fast_limit();
}

void SlidingWindow::set_fast_limit() {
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
    end_offset_ -= shift;
    next = flushed_ = begin() + dictionary_size_;
    set_fast_limit();
}

void SlidingWindow::copy_exact(std::size_t distance, std::size_t length) {
    const std::size_t behind = static_cast<std::size_t>(next - begin());
    std::size_t spaces = 0;
    if (distance > behind) spaces = std::min(length, distance - behind);
    std::memset(next, ' ', spaces);
    for (std::size_t i = spaces; i < length; ++i)
        next[i] = *(next + i - distance);  // (next + i) - distance stays in the buffer
    next += length;
}

}  // namespace kestrow::lha
