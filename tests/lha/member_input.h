// Helpers for the method decoder tests: a CompressedInput over bytes in
// memory, handed out in chunks of any size, and the first member of an
// archive file with its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "archive_builder.h"
#include "lha/decoder.h"
#include "lha/member_header.h"

namespace kestrow::lha::testing {

// Hands out `data` `chunk` bytes at a time.
class ChunkedInput final : public CompressedInput {
public:
    ChunkedInput(std::span<const std::uint8_t> data, std::size_t chunk)
        : data_(data), chunk_(chunk) {}

    std::span<const std::uint8_t> next_chunk() override;

private:
    std::span<const std::uint8_t> data_;
    std::size_t chunk_;
};

inline constexpr std::size_t kWholeInput = std::numeric_limits<std::size_t>::max();

struct Decoded {
    DecodeResult result;
    std::uint64_t size = 0;
    std::uint16_t crc = 0;
};

Decoded decode(DecodeFunction method, std::span<const std::uint8_t> data,
               std::uint64_t original_size, std::size_t chunk = kWholeInput);

struct Member {
    Bytes data;  // the compressed data
    MemberHeader header;
};

// The first member of the archive file at `path`, found by the archive walk.
Member first_member(const std::string& path);

}  // namespace kestrow::lha::testing
