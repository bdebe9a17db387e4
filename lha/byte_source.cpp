/*
 * Skipping and seeking on top of the window, which is replaced only when the target lies outside
 * it.
 */
#include "lha/byte_source.h"

namespace kestrow::lha {

std::uint64_t ByteSource::skip(std::uint64_t n) {
    std::uint64_t skipped = 0;
    while (skipped < n) {
        const auto run = take(n - skipped);
        // An empty run means the end, so the caller learns of a shortfall from the count.
        if (run.empty()) break;
        skipped += run.size();
    }
    return skipped;
}

void ByteSource::seek(std::uint64_t offset) {
    // The window's end counts as inside: BufferSource cannot restart, so its seek to size() must
    // land here.
    if (offset >= window_offset_ &&
        offset <= window_offset_ + static_cast<std::uint64_t>(end_ - window_)) {
        cur_ = window_ + (offset - window_offset_);
    } else {
        restart_at(offset);
    }
}

BufferSource::BufferSource(std::span<const std::uint8_t> archive) {
    window_ = cur_ = archive.data();
    end_ = window_ + archive.size();
    size_ = archive.size();
}

}  // namespace kestrow::lha
