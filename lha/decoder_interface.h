// What every method decoder is given and what it gives back.
//
// A decoder reads one member's compressed bytes from a CompressedInput, which
// never hands out more than the member's compressed size, and writes exactly
// the member's original size in decoded bytes to a DecodedOutput, which keeps
// the running CRC-16 and the count. The member check compares both with the
// header afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "lha/check.h"
#include "lha/crc16.h"
#include "lha/member_record.h"

namespace kestrow::lha {

// The compressed bytes of one member, handed out in chunks of any size.
class CompressedInput {
public:
    virtual ~CompressedInput() = default;
    // The next chunk; an empty span once the member's compressed data is used up
    // (or the file ends early). The span stays valid until the next call.
    virtual std::span<const std::uint8_t> next_chunk() = 0;
};

// Compressed bytes held whole in memory, handed out as one chunk.
class WholeInput final : public CompressedInput {
public:
    explicit WholeInput(std::span<const std::uint8_t> data) : data_(data) {}
    std::span<const std::uint8_t> next_chunk() override { return std::exchange(data_, {}); }

private:
    std::span<const std::uint8_t> data_;
};

// Receives decoded bytes in runs of any size (a decoder flushes its history
// window in large runs): keeps the CRC-16 and count, and calls the progress
// hook every few hundred KiB; with a sink, hands every run on to it.
class DecodedOutput {
public:
    static constexpr std::uint64_t kProgressInterval = 256 * 1024;

    explicit DecodedOutput(const ProgressHook* progress = nullptr, MemberDataSink* sink = nullptr)
        : progress_(progress), sink_(sink) {}

    void write(const std::uint8_t* data, std::size_t size) {
        crc_ = crc16_update(crc_, data, size);
        size_ += size;
        if (sink_ != nullptr) sink_->write({data, size});
        if (progress_ && *progress_ && size_ >= next_progress_) {
            next_progress_ = size_ + kProgressInterval;
            (*progress_)();
        }
    }

    std::uint16_t crc() const { return crc_; }
    std::uint64_t size() const { return size_; }

private:
    const ProgressHook* progress_;
    MemberDataSink* sink_;
    std::uint16_t crc_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t next_progress_ = kProgressInterval;
};

enum class DecodeError {
    none,
    data_ends_early,  // the compressed data ran out before the original size was reached
    bad_data,         // the stream cannot be decoded (invalid table, code or copy)
};

struct DecodeResult {
    DecodeError error = DecodeError::none;
    const char* detail = "";  // static text for bad_data, such as "invalid code-length table"

    bool ok() const { return error == DecodeError::none; }
};

// Decodes exactly `original_size` bytes. It stops as soon as they are written
// and does not judge compressed bytes left over after that. A copy that would
// run past the original size is bad_data, except in the PMarc methods, whose
// streams have no end code: there the rest of the copy is dropped. Memory: the
// method's history window plus fixed tables, whatever the sizes say.
using DecodeFunction = DecodeResult (*)(CompressedInput& in, std::uint64_t original_size,
                                        DecodedOutput& out);

}  // namespace kestrow::lha
