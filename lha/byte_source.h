// Sequential access to the bytes of one archive, with a small look-ahead.
//
// The archive walk peeks at headers, advances over them and takes member data
// in chunks. A source holds a window of the archive: an in-memory archive is
// one window over the whole buffer; a file fills a fixed buffer as it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kestrow::lha {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // The most bytes peek() can show at once.
    static constexpr std::size_t kMaxPeek = 128 * 1024;

    // The archive's size in bytes.
    std::uint64_t size() const { return size_; }

    // Offset of the next byte.
    std::uint64_t position() const { return window_offset_ + (cur_ - window_); }

    // Up to `n` (at most kMaxPeek) bytes from the current position, without
    // consuming them; fewer only at the end of the archive.
    std::span<const std::uint8_t> peek(std::size_t n) {
        if (static_cast<std::size_t>(end_ - cur_) < n) fill(n);
        return {cur_, std::min(n, static_cast<std::size_t>(end_ - cur_))};
    }

    // Consumes `n` bytes that peek() has shown.
    void advance(std::size_t n) { cur_ += n; }

    // Consumes and returns the next run of at most `max` bytes; empty at the
    // end of the archive. The run stays valid until the next call.
    std::span<const std::uint8_t> take(std::uint64_t max) {
        if (cur_ == end_) fill(1);
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(max, static_cast<std::size_t>(end_ - cur_)));
        std::span<const std::uint8_t> run{cur_, n};
        cur_ += n;
        return run;
    }

    // Consumes up to `n` bytes; returns how many there were.
    std::uint64_t skip(std::uint64_t n);

    // Moves to `offset` (at most size()).
    void seek(std::uint64_t offset);

    // Why reading failed (empty when it did not): a file source treats a read
    // error as the end of the archive and keeps the reason here.
    const std::string& read_error() const { return read_error_; }

protected:
    // Makes at least `n` bytes from cur_ available if the archive holds them.
    virtual void fill(std::size_t n) = 0;
    // Empties the window and places the next read at `offset`.
    virtual void restart_at(std::uint64_t offset) = 0;

    const std::uint8_t* window_ = nullptr;  // first byte of the window
    const std::uint8_t* cur_ = nullptr;     // next byte
    const std::uint8_t* end_ = nullptr;     // one past the last byte of the window
    std::uint64_t window_offset_ = 0;       // offset of window_ in the archive
    std::uint64_t size_ = 0;
    std::string read_error_;
};

// An archive held in memory: the window is the whole buffer.
class BufferSource final : public ByteSource {
public:
    explicit BufferSource(std::span<const std::uint8_t> archive);

private:
    void fill(std::size_t) override {}
    void restart_at(std::uint64_t) override {}
};

}  // namespace kestrow::lha
