// Helpers for the method decoder tests: a CompressedInput over bytes in
// memory, handed out in chunks of any size, the first member of an archive
// file with its header, and a test fixture over the first member of a real
// archive.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "lha/decoder_interface.h"
#include "lha/member_header.h"
#include "tests/lha/archive_builder.h"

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

// Any bytes at all (filler data of many lengths), decoded with each of
// `methods` to each of `sizes`: the decoder ends with an answer, exactly the
// original size when it calls the data sound, and never more than that.
void expect_arbitrary_bytes_stay_within_size(std::initializer_list<DecodeFunction> methods,
                                             std::initializer_list<std::uint64_t> sizes);

struct Member {
    Bytes data;  // the compressed data
    MemberHeader header;
};

// Member `index` (0: the first) of the archive file at `path`, found by the archive walk.
Member archive_member(const std::string& path, std::size_t index = 0);

// A member of a real archive: `file` is a file in the corpus, or, after
// "fixture:", one in tests/lha/fixtures.
struct RealMember {
    const char* file;
    const char* method;  // the member's method id, as its header gives it
    DecodeFunction decode;
    std::size_t index = 0;  // which member of the archive: 0 for the first
};

void PrintTo(const RealMember& m, std::ostream* os);

// Loads the parameter's member and checks its method; a corpus member is
// skipped when the corpus is missing.
class RealMemberTest : public ::testing::TestWithParam<RealMember> {
protected:
    void SetUp() override;

    Decoded decode_data(std::span<const std::uint8_t> data, std::uint64_t original_size,
                        std::size_t chunk = kWholeInput) const;

    // The whole member, handed out `chunk` bytes at a time, decodes to its
    // stored size and CRC.
    void expect_sound(std::size_t chunk) const;

    // Byte positions spread over the first `end` bytes of the data (all of it
    // by default): the first `lead`, the middle, the last two, and about
    // `between` more evenly spaced from `lead` on (every one for a short member).
    std::vector<std::size_t> spread_positions(std::size_t lead, std::size_t between,
                                              std::size_t end = kWholeInput) const;

    // Where the stream ends: the shortest start of the data that decodes to
    // the stored CRC. (A member's data may go on after its stream.)
    std::size_t stream_end() const;

    // The data cut at each of `cuts` ends early, short of the original size.
    void expect_cut_short_ends_early(const std::vector<std::size_t>& cuts) const;

    // Told each smaller original size from 1 to `largest`, the decoder stops
    // exactly there or refuses the copy that would run past it; it never
    // writes more, and at least one of the sizes cuts a copy.
    void expect_stops_at_each_size(std::uint64_t largest) const;

    // For a method without an end code: told each smaller original size from
    // 1 to `largest`, the decoder stops exactly there, whether the size ends a
    // literal or falls inside a copy.
    void expect_stops_exactly_at_each_size(std::uint64_t largest) const;

    Member member_;
};

}  // namespace kestrow::lha::testing
