// The static Huffman methods -lh3- to -lh7- and -lhx-: real members decode to
// their stored CRC however the input is chunked; cut short they end early;
// damaged they fail or miss the CRC; told a smaller size they stop there or
// refuse the copy that runs past it. Hand-built streams pin down the block
// format: single-symbol tables, the spaces before the first byte, extra bits,
// and every kind of invalid table.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "lha/method_decoders.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/block_streams.h"
#include "tests/lha/member_input.h"

namespace kestrow::lha {
namespace {

using testing::BitWriter;
using testing::Bytes;
using testing::Code;
using testing::Decoded;
using testing::FamilyHeader;
using testing::kWholeInput;
using testing::RealMember;
using testing::Stream;
using testing::with_tail;

const RealMember kRealMembers[] = {
    {"fixture:block_lh5.lzh", "-lh5-", decode_lh5},  // several blocks, moving window
    {"fixture:lh6_level1.lzh", "-lh6-", decode_lh6},
    {"fixture:lh7_level2.lzh", "-lh7-", decode_lh7},
    {"lha_amiga_122/lh4.lzh", "-lh4-", decode_lh4},
    {"maclha_224/l0_lh5.lzh", "-lh5-", decode_lh5},
    {"explzh_723/h1_lh6.lzh", "-lh6-", decode_lh6},
    {"explzh_723/h2_lh7.lzh", "-lh7-", decode_lh7},
    {"unlha32/h2_lhx.lzh", "-lhx-", decode_lhx},
    {"unlha32/lh3.lzh", "-lh3-", decode_lh3},
};

// Members too long to decode hundreds of times: decoded in large chunks only.
const RealMember kLongMembers[] = {
    {"lha_amiga_122/lh4_long.lzh", "-lh4-", decode_lh4},
    {"lha213/lh5_long.lzh", "-lh5-", decode_lh5},
    {"lha_unix114i/lh6_long.lzh", "-lh6-", decode_lh6},
    {"lha_unix114i/lh7_long.lzh", "-lh7-", decode_lh7},
    {"unlha32/lhx_long.lzh", "-lhx-", decode_lhx},
};

class BlockMember : public testing::BlockMemberTest {};

TEST_P(BlockMember, DecodesToItsCrcHoweverTheInputIsChunked) {
    expect_sound_however_chunked();
}

class LongBlockMember : public testing::RealMemberTest {};

TEST_P(LongBlockMember, DecodesToItsCrc) {
    for (std::size_t chunk : {std::size_t{4093}, kWholeInput})
        expect_sound(chunk);
}

TEST_P(BlockMember, DataCutShortEndsEarly) {
    expect_cut_short_ends_early(positions());
}

TEST_P(BlockMember, DamagedDataFailsOrMissesTheCrc) {
    expect_damage_noticed();
}

TEST_P(BlockMember, StopsAtTheOriginalSizeAndRefusesCopiesPastIt) {
    expect_stops_at_each_size(400);
}

INSTANTIATE_TEST_SUITE_P(RealArchives, BlockMember, ::testing::ValuesIn(kRealMembers));
INSTANTIATE_TEST_SUITE_P(RealArchives, LongBlockMember, ::testing::ValuesIn(kLongMembers));

std::vector<Stream> family_streams() {
    std::vector<Stream> streams;
    const DecodeError none = DecodeError::none;
    const DecodeError bad = DecodeError::bad_data;
    const DecodeError early = DecodeError::data_ends_early;

    // 'A', 'B', copies of 3 and of 6 bytes; positions 0 (1 back) and 5 (17 + 4 bits back).
    const Code symbols(260, {{'A', 2}, {'B', 2}, {256, 2}, {259, 2}});
    const Code positions(6, {{0, 1}, {5, 1}});
    {
        BitWriter w;
        FamilyHeader{3, &symbols, 0, &positions}.write(w);
        symbols.write(w, 'A');
        symbols.write(w, 'B');
        symbols.write(w, 259);
        positions.write(w, 0);
        // A second block with other tables: literal 'C' and 'D' only.
        const Code cd(70, {{'C', 1}, {'D', 1}});
        FamilyHeader{2, &cd, 0, nullptr, 0}.write(w);
        cd.write(w, 'C');
        cd.write(w, 'D');
        streams.push_back({"literals, a copy from 1 back, a second block", decode_lh5, with_tail(w),
                           10, none, "ABBBBBBBCD"});
    }
    {
        BitWriter w;
        FamilyHeader{2, &symbols, 0, &positions}.write(w);
        symbols.write(w, 256);
        positions.write(w, 5);
        w.put(3, 4);  // 16 + 3: the copy starts 20 bytes back, before the first byte
        symbols.write(w, 'A');
        streams.push_back({"a copy from before the first byte gives spaces", decode_lh5,
                           with_tail(w), 4, none, "   A"});
    }
    {
        BitWriter w;
        FamilyHeader{2, &symbols, 0, &positions}.write(w);
        symbols.write(w, 'A');
        symbols.write(w, 259);
        positions.write(w, 0);
        streams.push_back({"a copy past the original size", decode_lh5, with_tail(w), 5, bad,
                           "copy runs past the original size"});
    }
    {
        // Every code is 'x' and takes no bits; 0 codes in the count mean 65536.
        BitWriter w;
        FamilyHeader{0, nullptr, 'x', nullptr, 0}.write(w);
        FamilyHeader{1, nullptr, 'y', nullptr, 0}.write(w);
        // Without the tail every code goes the careful way, with it the fast way.
        const std::string expect = std::string(65536, 'x') + "y";
        streams.push_back(
            {"single-symbol tables, a count of 0", decode_lh5, w.bytes(), 65537, none, expect});
        streams.push_back({"single-symbol tables, a count of 0, input to spare", decode_lh5,
                           with_tail(w), 65537, none, expect});
    }
    {
        // All zero bits: blocks of 65536 zero bytes; the stream runs out in the second header.
        streams.push_back(
            {"zero bits decode, then end early", decode_lh7, Bytes(7, 0), 65537, early, ""});
    }
    const Code only_a(66, {{'A', 1}});
    {
        BitWriter w;
        FamilyHeader{3, &only_a, 0, nullptr, 0}.write(w);
        only_a.write(w, 'A');
        w.put(1, 1);  // no code starts with 1
        streams.push_back({"an unused code of an incomplete table (careful path)", decode_lh5,
                           with_tail(w), 5, bad, "invalid code"});
    }
    {
        BitWriter w;
        FamilyHeader{2000, &only_a, 0, nullptr, 0}.write(w);
        for (int i = 0; i < 1000; ++i)
            only_a.write(w, 'A');
        w.put(1, 1);
        streams.push_back({"an unused code of an incomplete table (fast path)", decode_lh5,
                           with_tail(w), 2000, bad, "invalid code"});
    }
    for (bool used : {false, true}) {
        BitWriter w;
        FamilyHeader{4, &symbols, 0, nullptr, 14}.write(w);
        symbols.write(w, 'A');
        symbols.write(w, 'B');
        if (used) {
            symbols.write(w, 256);
            streams.push_back({"a single position outside the table, used", decode_lh5,
                               with_tail(w), 10, bad, "invalid position code"});
        } else {
            streams.push_back({"a single position outside the table, unused", decode_lh5,
                               with_tail(w), 2, none, "AB"});
        }
    }
    {
        // Position 13: 4096 + 12 bits back, beyond the 4 KiB history of -lh4-.
        const Code far(14, {{0, 1}, {13, 1}});
        BitWriter w;
        FamilyHeader{3, &symbols, 0, &far}.write(w);
        symbols.write(w, 'A');
        symbols.write(w, 256);
        far.write(w, 13);
        w.put(0, 12);
        const Bytes data = with_tail(w);
        streams.push_back({"position 13 in -lh5-", decode_lh5, data, 4, none, "A   "});
        streams.push_back(
            {"position 13 in -lh4-", decode_lh4, data, 4, bad, "invalid position code"});
    }
    {
        BitWriter w;
        FamilyHeader{1, nullptr, 510, nullptr, 0}.write(w);
        streams.push_back({"a single symbol outside the table", decode_lh5, with_tail(w), 1, bad,
                           "invalid code"});
    }

    // Broken headers, written field by field up to the fault.
    auto header_start = [](BitWriter& w) { FamilyHeader::write_start(w, 1); };
    {
        BitWriter w;
        w.put(1, 16).put(20, 5);
        streams.push_back({"a length-code count over 19", decode_lh5, with_tail(w), 1, bad,
                           "code-length count larger than its table"});
    }
    {
        BitWriter w;
        w.put(1, 16).put(3, 5).put(1, 3).put(1, 3).put(1, 3).put(0, 2);
        streams.push_back({"an over-subscribed length code", decode_lh5, with_tail(w), 1, bad,
                           "over-subscribed code lengths"});
    }
    {
        BitWriter w;
        w.put(1, 16).put(1, 5).put(7, 3).put(0x3FF, 10).put(0, 1);  // 7 + 10
        streams.push_back(
            {"a code length of 17", decode_lh5, with_tail(w), 1, bad, "code length over 16 bits"});
    }
    {
        BitWriter w;
        header_start(w);
        w.put(511, 9);
        streams.push_back({"a symbol count over 510", decode_lh5, with_tail(w), 1, bad,
                           "code-length count larger than its table"});
    }
    {
        BitWriter w;
        header_start(w);
        w.put(510, 9).put(2, 5).put(491, 9);  // 20 + 491 zeros
        streams.push_back({"a zero run past the symbol table", decode_lh5, with_tail(w), 1, bad,
                           "zero run past the end of its table"});
    }
    {
        BitWriter w;
        header_start(w);
        w.put(0, 9).put('A', 9).put(15, 4);
        streams.push_back({"a position count over NP", decode_lh5, with_tail(w), 1, bad,
                           "code-length count larger than its table"});
        BitWriter w6;
        header_start(w6);
        w6.put(0, 9).put('A', 9).put(16, 5);
        for (int i = 0; i < 16; ++i)
            w6.put(0, 3);
        streams.push_back(
            {"16 position lengths fit -lh6-", decode_lh6, with_tail(w6), 1, none, "A"});
    }
    for (unsigned pattern : {1u, 3u}) {
        // Three codes of length 2 for the bytes 0, 1 and 2: 11 is unused.
        BitWriter w;
        header_start(w);
        w.put(3, 9).put(4, 5).put(4, 5).put(4, 5).put(0, 4).put(0, 4).put(pattern, 2);
        if (pattern == 1) {
            streams.push_back({"an incomplete symbol code is accepted", decode_lh5, with_tail(w), 1,
                               none, std::string(1, '\x01')});
        } else {
            streams.push_back({"the unused pattern of an incomplete code", decode_lh5, with_tail(w),
                               1, bad, "invalid code"});
        }
    }
    {
        BitWriter cut;
        header_start(cut);
        cut.put(3, 9);
        streams.push_back({"a header cut short", decode_lh5, cut.bytes(), 1, early, ""});
    }
    return streams;
}

// -lh3- block headers: each of the 286 symbol lengths as 1 bit (+ 4 bits).
void write_lh3_symbols(BitWriter& w, const Code& symbols) {
    for (unsigned length : symbols.lengths()) {
        if (length == 0) {
            w.put(0, 1);
        } else {
            w.put(1, 1).put(length - 1, 4);
        }
    }
}

std::vector<Stream> lh3_streams() {
    std::vector<Stream> streams;
    const Code symbols(286, {{'A', 1}, {285, 1}});
    {
        BitWriter w;
        w.put(2, 16);
        write_lh3_symbols(w, symbols);
        w.put(0, 1);  // the fixed position lengths: position 0 has the code 00
        symbols.write(w, 'A');
        symbols.write(w, 285);
        w.put(2, 8).put(0, 2).put(0, 6);  // 32 + 2 bytes from 1 back
        streams.push_back({"lh3: extra length bits, fixed positions", decode_lh3, with_tail(w), 35,
                           DecodeError::none, std::string(35, 'A')});
    }
    {
        const Code copy3(286, {{'A', 1}, {256, 1}});
        BitWriter w;
        w.put(2, 16);
        write_lh3_symbols(w, copy3);
        w.put(1, 1).put(1, 4).put(1, 4).put(1, 4).put(1, 7);  // every position is 1: 64 + 6 bits
        copy3.write(w, 'A');
        copy3.write(w, 256);
        w.put(0, 6);
        streams.push_back({"lh3: a single position, a copy from before the first byte", decode_lh3,
                           with_tail(w), 4, DecodeError::none, "A   "});
    }
    {
        BitWriter w;
        w.put(3, 16).put(1, 1).put(0, 4).put(1, 1).put(0, 4).put(1, 1).put(0, 4).put('Z', 9);
        w.put(0, 1);
        streams.push_back(
            {"lh3: a single symbol", decode_lh3, with_tail(w), 3, DecodeError::none, "ZZZ"});
    }
    {
        const Code three(286, {{10, 1}, {11, 1}, {12, 1}});
        BitWriter w;
        w.put(1, 16);
        write_lh3_symbols(w, three);
        streams.push_back({"lh3: over-subscribed symbol lengths", decode_lh3, with_tail(w), 1,
                           DecodeError::bad_data, "over-subscribed code lengths"});
    }
    return streams;
}

// One code of a hand-built -lh5- stream: a literal byte, or a copy.
struct LzStep {
    unsigned literal;  // used when length is 0
    unsigned length = 0;
    unsigned distance = 0;  // 1 = the byte just written
};

// What the steps decode to, byte by byte, with spaces before the first byte.
std::string decode_steps(const std::vector<LzStep>& steps) {
    std::string out;
    for (const LzStep& step : steps) {
        if (step.length == 0) {
            out += static_cast<char>(step.literal);
            continue;
        }
        for (unsigned i = 0; i < step.length; ++i) {
            const std::size_t from = out.size() - step.distance;  // wraps below 0
            out += step.distance > out.size() ? ' ' : out[from];
        }
    }
    return out;
}

// Copies of every kind the decoding loop tells apart, in one block long
// enough for its fast way: distance 1, 2-7, 8-15, 16-31 (blocks that read
// what the copy wrote), long copies, copies that reach before the first byte
// in part or whole, and codes longer than the tables' first level (a literal,
// a copy length and a position), all against a byte-by-byte copy.
TEST(BlockHuffmanStreams, EveryKindOfCopyMatchesAByteByByteCopy) {
    Code::Lengths symbol_lengths;
    for (unsigned c = 'a'; c <= 'p'; ++c)
        symbol_lengths.emplace_back(c, 6);
    for (unsigned length : {4u, 10u, 12u, 20u, 30u, 33u, 200u, 256u})
        symbol_lengths.emplace_back(length + 253, 5);
    symbol_lengths.emplace_back('z', 16);
    symbol_lengths.emplace_back(3 + 253, 16);
    const Code symbols(510, symbol_lengths);
    Code::Lengths position_lengths;
    for (unsigned p = 0; p < 13; ++p)
        position_lengths.emplace_back(p, 4);
    position_lengths.emplace_back(13, 16);
    const Code positions(14, position_lengths);

    std::vector<LzStep> steps;
    for (unsigned c = 'a'; c <= 'p'; ++c)
        steps.push_back({c});
    // (length, distance) of each copy, each after a 'z'.
    const std::vector<std::pair<unsigned, unsigned>> copies{
        {10, 20},  {10, 100}, {10, 1}, {12, 5},  {20, 12},   {30, 20},   {33, 16},
        {200, 40}, {3, 4102}, {4, 2},  {30, 31}, {256, 300}, {256, 300}, {256, 301}};
    for (const auto& [length, distance] : copies) {
        steps.push_back({'z'});
        steps.push_back({0, length, distance});
    }

    BitWriter w;
    FamilyHeader{static_cast<unsigned>(steps.size()), &symbols, 0, &positions}.write(w);
    for (const LzStep& step : steps) {
        if (step.length == 0) {
            symbols.write(w, step.literal);
            continue;
        }
        symbols.write(w, step.length + 253);
        // Position p < 2 is the distance less one; above, p - 1 extra bits
        // follow and add to 2^(p - 1).
        const unsigned back = step.distance - 1;
        const unsigned p = back < 2 ? back : static_cast<unsigned>(std::bit_width(back));
        positions.write(w, p);
        if (p >= 2) w.put(back - (1u << (p - 1)), p - 1);
    }
    const std::string expect = decode_steps(steps);
    testing::expect_stream(
        {"every kind of copy", decode_lh5, with_tail(w), expect.size(), DecodeError::none, expect});
}

TEST(BlockHuffmanStreams, FamilyBlocksDecodeOrFailAsTheyShould) {
    for (const Stream& s : family_streams())
        testing::expect_stream(s);
}

TEST(BlockHuffmanStreams, Lh3BlocksDecodeOrFailAsTheyShould) {
    for (const Stream& s : lh3_streams())
        testing::expect_stream(s);
}

}  // namespace
}  // namespace kestrow::lha
