/*
 * Serves reads from a window in one buffer: cur_ to end_ is unread, and next_read_ is the file
 * offset behind end_. fill() moves the unread bytes to the front and appends to them. restart_at()
 * empties the window and makes the next fill() a short one, while seek_stretch() also limits how
 * far reads go.
 */
#include "lha/file_source.h"

#include <algorithm>
#include <cstring>

namespace kestrow::lha {

static_assert(ReusedMemory::kLargestKeptFileBuffer >= FileSource::kBufferSize);

FileSource::FileSource(ArchiveFile& file)
    : file_(file),
      buffer_size_(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kBufferSize))),
      buffer_(BlockUse::file_buffer, buffer_size_) {
    size_ = file.size();
    window_ = cur_ = end_ = buffer_.get();
}

void FileSource::fill(std::size_t n) {
    // Keep the unread bytes, moved to the front, and read behind them.
    const std::size_t kept = static_cast<std::size_t>(end_ - cur_);
    window_offset_ = position();
    std::memmove(buffer_.get(), cur_, kept);
    window_ = cur_ = buffer_.get();
    end_ = cur_ + kept;
    std::size_t most = sought_ ? std::max(n, kReadAfterSeek) : buffer_size_;
    // The limit never cuts below n: with n 21, 100 bytes kept and 1000 left before stop_, a
    // full-buffer read shrinks to 1100.
    if (next_read_ < stop_)
        most = static_cast<std::size_t>(
            std::min<std::uint64_t>(most, std::max<std::uint64_t>(n, kept + (stop_ - next_read_))));
    sought_ = false;
    while (static_cast<std::size_t>(end_ - cur_) < n && read_error_.empty()) {
        std::uint8_t* free_space = buffer_.get() + (end_ - window_);
        const std::size_t room =
            std::min(most, buffer_size_) - static_cast<std::size_t>(end_ - window_);
        const std::ptrdiff_t got = file_.read_at(next_read_, free_space, room);
        if (got < 0) {
            read_error_ = file_.read_failure();
            break;
        }
        // Ends with fewer than n bytes unread and read_error_ still empty.
        if (got == 0) break;
        end_ += got;
        next_read_ += static_cast<std::uint64_t>(got);
    }
}

void FileSource::restart_at(std::uint64_t offset) {
    window_ = cur_ = end_ = buffer_.get();
    window_offset_ = next_read_ = offset;
    sought_ = true;
    stop_ = UINT64_MAX;
}

void FileSource::seek_stretch(std::uint64_t offset, std::uint64_t end) {
    seek(offset);
    // Set after seek(), because restart_at() lifts the limit.
    stop_ = end;
}

}  // namespace kestrow::lha
