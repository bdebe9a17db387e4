// LHARK's -lh7-: the real member decodes to its stored CRC however the input is
// chunked; cut short it ends early; damaged it fails or misses the CRC; told a
// smaller size it stops exactly there. Hand-built streams pin down what
// differs from the ordinary -lh7-: the copy lengths with extra bits, the
// positions, the 6-bit position count, the zero run that ends at the count, and
// the symbols outside the alphabets. The archive check tells LHARK members
// apart by their header.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lha/check.h"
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

class LharkMember : public testing::BlockMemberTest {};

TEST_P(LharkMember, DecodesToItsCrcHoweverTheInputIsChunked) {
    expect_sound_however_chunked();
}

TEST_P(LharkMember, IsNotTheOrdinaryLh7) {
    const Decoded d = testing::decode(decode_lh7, member_.data, member_.header.original_size);
    EXPECT_FALSE(d.result.ok() && d.crc == member_.header.crc);
}

TEST_P(LharkMember, DataCutShortEndsEarly) {
    expect_cut_short_ends_early(positions());
}

TEST_P(LharkMember, DamagedDataFailsOrMissesTheCrc) {
    expect_damage_noticed();
}

// A copy that runs past the original size ends there.
TEST_P(LharkMember, StopsExactlyAtEachSmallerSize) {
    for (std::uint64_t size = 1; size <= 400; ++size) {
        const Decoded d = decode_data(member_.data, size);
        EXPECT_TRUE(d.result.ok()) << "size " << size << ": " << d.result.detail;
        EXPECT_EQ(d.size, size);
    }
}

INSTANTIATE_TEST_SUITE_P(RealArchives, LharkMember,
                         ::testing::Values(RealMember{"lhark04d/lh7.lzh", "-lh7-", decode_lhark}));

// The corpus member in an archive of our own, at `level` with `os_id`.
Bytes archive_with(const testing::Member& m, unsigned level, std::uint8_t os_id) {
    testing::MemberPlan plan;
    plan.level = level;
    plan.method = "-lh7-";
    plan.name = "lhark.bin";
    plan.data = m.data;
    plan.original_size = m.header.original_size;
    plan.crc = m.header.crc;
    plan.os_id = os_id;
    return testing::build_archive({plan}).bytes;
}

TEST(LharkArchive, OnlyLevelOneWithOsIdSpaceIsLharkCoded) {
    if (!std::filesystem::exists(KESTROW_CORPUS_DIR "/MANIFEST.tsv"))
        GTEST_SKIP() << "reference corpus not found at " KESTROW_CORPUS_DIR;
    const testing::Member m = testing::archive_member(KESTROW_CORPUS_DIR "/lhark04d/lh7.lzh");
    struct Case {
        unsigned level;
        std::uint8_t os_id;
        bool lhark;
    };
    for (const Case& c : {Case{1, 0x20, true}, Case{1, 'M', false}, Case{1, 'U', false},
                          Case{2, 0x20, false}, Case{3, 0x20, false}}) {
        const Verdict v = check_buffer(archive_with(m, c.level, c.os_id));
        EXPECT_EQ(v.sound(), c.lhark)
            << "level " << c.level << ", OS id " << int{c.os_id} << ": " << v.reason;
    }
}

constexpr unsigned kSymbols = 289;
constexpr unsigned kPositionBits = 6;

std::vector<Stream> lhark_streams() {
    std::vector<Stream> streams;
    const DecodeError none = DecodeError::none;
    const DecodeError bad = DecodeError::bad_data;
    const DecodeError early = DecodeError::data_ends_early;

    // "ABCDE", then symbol 265 (1 extra bit: 13 + x) from position 4 (1 extra
    // bit: distance 4 + x), then 288 (514 bytes) from position 3, then 287 (6
    // extra bits: 451 + x) from position 31 (14 extra bits: 49152 + x), which
    // reaches before the first byte.
    const Code symbols(
        kSymbols, {{'A', 3}, {'B', 3}, {'C', 3}, {'D', 3}, {'E', 3}, {265, 3}, {287, 3}, {288, 3}});
    const Code positions(32, {{3, 2}, {4, 2}, {31, 2}});
    {
        BitWriter w;
        FamilyHeader{9, &symbols, 0, &positions, 0, kPositionBits}.write(w);
        for (char c : std::string("ABCDE"))
            symbols.write(w, static_cast<unsigned char>(c));
        symbols.write(w, 265);
        w.put(1, 1);  // 14 bytes
        positions.write(w, 4);
        w.put(0, 1);  // 5 back
        symbols.write(w, 288);
        positions.write(w, 3);  // 4 back
        symbols.write(w, 287);
        w.put(63, 6);  // 514 bytes
        positions.write(w, 31);
        w.put(0x3FFF, 14);  // 65536 back
        std::string text = "ABCDE";
        for (int i = 0; i < 14; ++i)
            text += text[text.size() - 5];
        for (int i = 0; i < 514; ++i)
            text += text[text.size() - 4];
        text += std::string(514, ' ');
        streams.push_back({"extra length and position bits", decode_lhark, with_tail(w),
                           text.size(), none, text});
    }
    const Code copies(kSymbols, {{'A', 1}, {263, 1}});
    const Code near(32, {{0, 1}, {1, 1}});
    {
        BitWriter w;
        FamilyHeader{2, &copies, 0, &near, 0, kPositionBits}.write(w);
        copies.write(w, 'A');
        copies.write(w, 263);  // 10 bytes
        near.write(w, 0);
        streams.push_back({"a copy past the original size ends there", decode_lhark, w.bytes(), 6,
                           none, "AAAAAA"});
    }
    for (bool used : {false, true}) {
        BitWriter w;
        FamilyHeader{2, &copies, 0, nullptr, 40, kPositionBits}.write(w);
        copies.write(w, 'A');
        if (used) {
            copies.write(w, 263);
            streams.push_back({"a single position past the history, used", decode_lhark,
                               with_tail(w), 11, bad, "invalid position code"});
        } else {
            streams.push_back({"a single position past the history, unused", decode_lhark,
                               with_tail(w), 1, none, "A"});
        }
    }
    {
        const Code far(33, {{0, 1}, {32, 1}});
        BitWriter w;
        FamilyHeader{2, &copies, 0, &far, 0, kPositionBits}.write(w);
        copies.write(w, 'A');
        copies.write(w, 263);
        far.write(w, 32);
        streams.push_back(
            {"position 32", decode_lhark, with_tail(w), 11, bad, "invalid position code"});
    }
    {
        BitWriter w;
        FamilyHeader{1, nullptr, 289, nullptr, 0, kPositionBits}.write(w);
        streams.push_back({"a single symbol past the alphabet", decode_lhark, with_tail(w), 1, bad,
                           "invalid code"});
    }
    {
        BitWriter w;
        FamilyHeader::write_start(w, 1);
        w.put(290, 9);
        streams.push_back({"a symbol count over 289", decode_lhark, with_tail(w), 1, bad,
                           "code-length count larger than its table"});
    }
    {
        // 65 zero lengths, 'A' and 'B' of length 1, then a run of 531 zeros.
        BitWriter w;
        FamilyHeader::write_start(w, 2);
        w.put(289, 9).put(2, 5).put(45, 9).put(3, 5).put(3, 5).put(2, 5).put(511, 9);
        w.put(0, kPositionBits).put(0, kPositionBits);
        w.put(0, 1).put(1, 1);
        const Bytes data = with_tail(w);
        streams.push_back(
            {"a zero run past the count ends at the count", decode_lhark, data, 2, none, "AB"});
        streams.push_back({"the same zero run in the ordinary -lh7-", decode_lh7, data, 2, bad,
                           "zero run past the end of its table"});
    }
    {
        const Code three(kSymbols, {{'A', 1}, {'B', 1}, {'C', 1}});
        BitWriter w;
        FamilyHeader{1, &three, 0, nullptr, 0, kPositionBits}.write(w);
        streams.push_back({"over-subscribed symbol lengths", decode_lhark, with_tail(w), 1, bad,
                           "over-subscribed code lengths"});
    }
    {
        const Code three(40, {{0, 1}, {1, 1}, {39, 1}});
        BitWriter w;
        FamilyHeader{1, &copies, 0, &three, 0, kPositionBits}.write(w);
        streams.push_back({"over-subscribed position lengths", decode_lhark, with_tail(w), 1, bad,
                           "over-subscribed code lengths"});
    }
    {
        // Position 31 without its 14 extra bits.
        const Code far(32, {{0, 1}, {31, 1}});
        BitWriter w;
        FamilyHeader{3, &copies, 0, &far, 0, kPositionBits}.write(w);
        copies.write(w, 'A');
        copies.write(w, 263);
        far.write(w, 31);
        streams.push_back({"a copy cut short", decode_lhark, w.bytes(), 11, early, ""});
    }
    {
        BitWriter w;
        FamilyHeader::write_start(w, 1);
        w.put(289, 9);
        streams.push_back({"a header cut short", decode_lhark, w.bytes(), 1, early, ""});
    }
    return streams;
}

TEST(LharkStreams, BlocksDecodeOrFailAsTheyShould) {
    for (const Stream& s : lhark_streams())
        testing::expect_stream(s);
}

}  // namespace
}  // namespace kestrow::lha
