// The older methods -lh1-, -lh2-, -lzs- and -lz5-: real members decode to
// their stored CRC however the input is chunked; cut short they end early;
// damaged they fail or miss the CRC; no decoder writes past the original size;
// and hand-built streams pin down the starting history of each method.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lha/method_decoders.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/block_streams.h"
#include "tests/lha/member_input.h"

namespace kestrow::lha {
namespace {

using testing::Bytes;
using testing::decode;
using testing::Decoded;
using testing::kWholeInput;
using testing::RealMember;

const RealMember kCorpusMembers[] = {
    {"maclha_224/l2_lh1.lzh", "-lh1-", decode_lh1},
    {"lha_amiga_122/lh1.lzh", "-lh1-", decode_lh1},
    {"unlha32/lh2.lzh", "-lh2-", decode_lh2},
    {"generated/lzs/lzs.lzs", "-lzs-", decode_lzs},
    {"larc333/lz5.lzs", "-lz5-", decode_lz5},
    {"larc333/initial.lzs", "-lz5-", decode_lz5},  // reads the whole starting history
};

// Members of over a megabyte, decoded once each.
const RealMember kLongMembers[] = {
    {"lharc113/long.lzh", "-lh1-", decode_lh1},  // many rebuilds of the code tree
    {"generated/lzs/long.lzs", "-lzs-", decode_lzs},
    {"larc333/long.lzs", "-lz5-", decode_lz5},
};

class LegacyMember : public testing::RealMemberTest {
protected:
    // Cut points or byte positions spread over the data: its ends and about
    // 60 in between.
    std::vector<std::size_t> positions() const { return spread_positions(2, 60); }
};

TEST_P(LegacyMember, DecodesToItsCrcHoweverTheInputIsChunked) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4093}, kWholeInput})
        expect_sound(chunk);
}

class LongLegacyMember : public testing::RealMemberTest {};

TEST_P(LongLegacyMember, DecodesToItsCrc) {
    expect_sound(4093);
}

TEST_P(LegacyMember, DataCutShortEndsEarly) {
    expect_cut_short_ends_early(positions());
}

// A changed byte is caught by a decoding error or by the CRC. A few changes
// cannot be seen at all: a copy moved to another place that holds the same
// bytes (the starting history of -lz5- repeats every value 13 times), or
// unused padding bits at the end; so nearly all, not all, must be caught.
TEST_P(LegacyMember, DamagedDataFailsOrMissesTheCrc) {
    int tried = 0, caught = 0;
    for (std::size_t at : positions()) {
        for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            Bytes damaged = member_.data;
            damaged[at] ^= flip;
            const Decoded d = decode_data(damaged, member_.header.original_size);
            ++tried;
            if (!d.result.ok() || d.crc != member_.header.crc) ++caught;
            EXPECT_LE(d.size, member_.header.original_size);
        }
    }
    EXPECT_GE(caught * 100, tried * 95) << caught << " of " << tried << " changes caught";
}

TEST_P(LegacyMember, StopsAtTheOriginalSizeAndRefusesCopiesPastIt) {
    expect_stops_at_each_size(300);
}

INSTANTIATE_TEST_SUITE_P(Corpus, LegacyMember, ::testing::ValuesIn(kCorpusMembers));
INSTANTIATE_TEST_SUITE_P(Corpus, LongLegacyMember, ::testing::ValuesIn(kLongMembers));

// Hand-built streams. `expect` is the decoded text when `error` is none.
struct Stream {
    const char* what;
    DecodeFunction decode;
    Bytes data;
    std::uint64_t original_size;
    DecodeError error;
    Bytes expect;
};

void PrintTo(const Stream& s, std::ostream* os) {
    *os << s.what;
}

// -lzs- items, written most significant bit first.
class LzsWriter {
public:
    LzsWriter& literal(std::uint8_t byte) {
        bits_.put(1, 1).put(byte, 8);
        return *this;
    }
    LzsWriter& copy(unsigned position, unsigned length) {
        bits_.put(0, 1).put(position, 11).put(length - 2, 4);
        return *this;
    }
    Bytes bytes() const { return bits_.bytes(); }

private:
    testing::BitWriter bits_;
};

// A -lz5- copy item: two bytes.
Bytes lz5_copy(unsigned position, unsigned length) {
    return {static_cast<std::uint8_t>(position & 0xFF),
            static_cast<std::uint8_t>((position >> 8) << 4 | (length - 3))};
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes repeat(std::uint8_t byte, std::size_t n) {
    return Bytes(n, byte);
}

const Stream kStreams[] = {
    // -lzs-: history of spaces, the first byte written at 2031.
    {"lzs copy from the starting spaces", decode_lzs, LzsWriter().copy(0, 4).literal('x').bytes(),
     5, DecodeError::none, testing::bytes_of("    x")},
    {"lzs overlapping copy of the byte just written", decode_lzs,
     LzsWriter().literal('A').copy(2031, 5).bytes(), 6, DecodeError::none,
     testing::bytes_of("AAAAAA")},
    {"lzs copy from just before the first byte", decode_lzs,
     LzsWriter().literal('a').literal('b').copy(2030, 3).bytes(), 5, DecodeError::none,
     testing::bytes_of("ab ab")},
    {"lzs copy past the original size",
     decode_lzs,
     LzsWriter().copy(0, 17).bytes(),
     16,
     DecodeError::bad_data,
     {}},
    {"lzs literal cut short", decode_lzs, {0x80}, 1, DecodeError::data_ends_early, {}},
    {"lzs copy cut short",
     decode_lzs,
     {LzsWriter().copy(5, 3).bytes()[0]},
     3,
     DecodeError::data_ends_early,
     {}},
    // -lz5-: the fixed starting history, the first byte written at 4078.
    // Each part of the starting history, read before the writes reach it: the
    // 18 zeros where writing starts, value 0 repeated, 110 spaces, the end of
    // the 128 zeros, descending and ascending values, and value 0x41 repeated.
    {"lz5 copies from each part of the starting history", decode_lz5,
     concat({{0x00},
             lz5_copy(4090, 3),
             lz5_copy(0, 3),
             lz5_copy(3968 + 106, 4),
             lz5_copy(3840 + 127, 3),
             lz5_copy(3584, 3),
             lz5_copy(3328 + 0x61, 4),
             lz5_copy(13 * 0x41 + 12, 3)}),
     23, DecodeError::none,
     concat({repeat(0, 3),
             repeat(0, 3),
             repeat(' ', 4),
             {0, ' ', ' '},
             {0xFF, 0xFE, 0xFD},
             {0x61, 0x62, 0x63, 0x64},
             {0x41, 0x42, 0x42}})},
    {"lz5 literals and an overlapping copy", decode_lz5,
     concat({{0x03, 'h', 'i'}, lz5_copy(4078, 5)}), 7, DecodeError::none,
     testing::bytes_of("hihihih")},
    {"lz5 stops at the original size within a flag group",
     decode_lz5,
     {0xFF, 'a', 'b', 'c', 'd'},
     2,
     DecodeError::none,
     testing::bytes_of("ab")},
    {"lz5 copy past the original size",
     decode_lz5,
     concat({{0x00}, lz5_copy(0, 18)}),
     17,
     DecodeError::bad_data,
     {}},
    {"lz5 flag byte missing", decode_lz5, {}, 1, DecodeError::data_ends_early, {}},
    {"lz5 copy cut short", decode_lz5, {0x00, 0x12}, 3, DecodeError::data_ends_early, {}},
    // -lh1-, -lh2-: nothing at all to read.
    {"lh1 empty data", decode_lh1, {}, 1, DecodeError::data_ends_early, {}},
    {"lh2 empty data", decode_lh2, {}, 1, DecodeError::data_ends_early, {}},
};

class HandBuiltStream : public ::testing::TestWithParam<Stream> {};

TEST_P(HandBuiltStream, DecodesAsExpected) {
    const Stream& s = GetParam();
    for (std::size_t chunk : {std::size_t{1}, kWholeInput}) {
        const Decoded d = decode(s.decode, s.data, s.original_size, chunk);
        ASSERT_EQ(d.result.error, s.error) << d.result.detail;
        if (s.error != DecodeError::none) continue;
        ASSERT_EQ(s.expect.size(), s.original_size) << "the table row is inconsistent";
        EXPECT_EQ(d.size, s.original_size);
        EXPECT_EQ(d.crc, testing::crc16(s.expect));
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, HandBuiltStream, ::testing::ValuesIn(kStreams));

TEST(LegacyMethods, ArbitraryBytesNeverOverrunTheOriginalSize) {
    testing::expect_arbitrary_bytes_stay_within_size(
        {decode_lh1, decode_lh2, decode_lzs, decode_lz5}, {1000, std::uint64_t{1} << 40});
}

}  // namespace
}  // namespace kestrow::lha
