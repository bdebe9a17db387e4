// The PMarc methods -pm1- and -pm2-: real members decode to their stored CRC
// however the input is chunked; every cut short of the stream's end ends
// early; damaged they fail or miss the CRC; told a smaller size they stop
// exactly there. Hand-built streams pin down what the members leave open: the
// runs and copies of -pm1- (its odd literal code 17, the rule that no copy
// reaches before the first byte), the move-to-front list, the table updates of
// -pm2- and every table it must refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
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
using testing::Decoded;
using testing::expect_stream;
using testing::kWholeInput;
using testing::RealMember;
using testing::Stream;
using testing::with_tail;

constexpr const char* kPm1Archive = "generated/pm1/pm1.pma";  // member T uses literal code T

const RealMember kRealMembers[] = {
    {kPm1Archive, "-pm1-", decode_pm1, 0},       {kPm1Archive, "-pm1-", decode_pm1, 9},
    {kPm1Archive, "-pm1-", decode_pm1, 17},      {kPm1Archive, "-pm1-", decode_pm1, 24},
    {kPm1Archive, "-pm1-", decode_pm1, 31},      {"pmarc2/pm2.pma", "-pm2-", decode_pm2},
    {"pmarc2/comment.pma", "-pm2-", decode_pm2},  // a single-symbol distance table
};

class PmarcMember : public testing::RealMemberTest {};

TEST_P(PmarcMember, DecodesToItsCrcHoweverTheInputIsChunked) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9},
                              std::size_t{4093}, kWholeInput})
        expect_sound(chunk);
}

// The streams of pm1.pma end well before their data does (random bytes
// follow); those PMarc wrote end in the last byte.
TEST_P(PmarcMember, EveryCutShortOfTheStreamEndsEarly) {
    const std::size_t end = stream_end();
    ASSERT_GT(end, 0u);
    expect_cut_short_ends_early(spread_positions(3, 80, end));
}

// A changed byte is caught by a decoding error or by the CRC. A few one-bit
// changes cannot be seen at all: a copy moved by one byte within a run of
// equal bytes, a code length changed where only its being nonzero counts (a
// distance table of one symbol), or unused bits at the end of the stream. So
// every byte inverted must be caught, but only nearly all one-bit changes (the
// 22-byte member of comment.pma, mostly tables, has the most that are not).
TEST_P(PmarcMember, DamagedDataFailsOrMissesTheCrc) {
    int tried = 0, caught = 0;
    for (std::size_t at : spread_positions(3, 80, stream_end())) {
        for (std::uint8_t flip : {0x01, 0x10, 0xFF}) {
            Bytes damaged = member_.data;
            damaged[at] ^= flip;
            const Decoded d = decode_data(damaged, member_.header.original_size);
            const bool seen = !d.result.ok() || d.crc != member_.header.crc;
            if (flip == 0xFF) {
                EXPECT_TRUE(seen) << "byte " << at << " inverted went unnoticed";
            } else {
                ++tried;
                caught += seen;
            }
            EXPECT_LE(d.size, member_.header.original_size);
        }
    }
    EXPECT_GE(caught * 10, tried * 9) << caught << " of " << tried << " one-bit changes caught";
}

TEST_P(PmarcMember, StopsExactlyAtEachSmallerSize) {
    expect_stops_exactly_at_each_size(400);
}

INSTANTIATE_TEST_SUITE_P(RealArchives, PmarcMember, ::testing::ValuesIn(kRealMembers));

class LongPmarcMember : public testing::RealMemberTest {};

TEST_P(LongPmarcMember, DecodesToItsCrc) {
    for (std::size_t chunk : {std::size_t{4093}, kWholeInput})
        expect_sound(chunk);
}

// 1.2 MB: many code table updates.
INSTANTIATE_TEST_SUITE_P(RealArchives, LongPmarcMember,
                         ::testing::Values(RealMember{"pmarc2/long.pma", "-pm2-", decode_pm2}));

TEST(Pm1LiteralCodes, EachOfThe32CodesDecodesItsMember) {
    const std::string archive = std::string(KESTROW_CORPUS_DIR) + "/" + kPm1Archive;
    if (!std::filesystem::exists(archive))
        GTEST_SKIP() << "reference corpus not found at " KESTROW_CORPUS_DIR
                        " (set KESTROW_CORPUS_DIR)";
    for (unsigned t = 0; t < 32; ++t) {
        const testing::Member member = testing::archive_member(archive, t);
        ASSERT_EQ(member.data[0] >> 3, t) << "member " << t << " starts with another code";
        const Decoded d = testing::decode(decode_pm1, member.data, member.header.original_size);
        EXPECT_TRUE(d.result.ok()) << "code " << t << ": " << d.result.detail;
        EXPECT_EQ(d.crc, member.header.crc) << "code " << t;
    }
}

const DecodeError none = DecodeError::none;
const DecodeError bad = DecodeError::bad_data;
const DecodeError early = DecodeError::data_ends_early;

// -pm1-: literals with code T = 0, where class 2 is 001 and five bits v give
// list position 32 + v. 'A' starts at position 33; each output byte moves to
// the front.
std::vector<Stream> pm1_streams() {
    std::vector<Stream> streams;
    auto abc_run = [](BitWriter& w) {
        w.put(0, 5);                // T = 0
        w.put(1, 1);                // a run
        w.put(0b10, 2);             // of 3
        w.put(0b001, 3).put(1, 5);  // 'A' at 33
        w.put(0b001, 3).put(2, 5);  // 'B' at 34, behind A
        w.put(0b001, 3).put(3, 5);  // 'C' at 35
    };
    auto abc_and_copies = [&](unsigned last_distance) {
        BitWriter w;
        abc_run(w);
        w.put(0, 1).put(2, 6);  // the copy after the run: class 0 (2 bytes) from 3 back
        w.put(0, 1);            // a copy
        w.put(1, 1).put(0b00, 2).put(last_distance, 6);  // class 2, 3 bytes
        return w;
    };
    {
        BitWriter w = abc_and_copies(4);
        const Bytes exact = w.bytes();
        streams.push_back({"pm1 a run, the copy after it, a copy from the first byte", decode_pm1,
                           exact, 8, none, "ABCABABC"});
        streams.push_back({"pm1 a copy that runs past the original size is cut short", decode_pm1,
                           exact, 7, none, "ABCABAB"});
        streams.push_back({"pm1 a run and copies, input to spare", decode_pm1, with_tail(w), 8,
                           none, "ABCABABC"});
    }
    {
        BitWriter w = abc_and_copies(5);
        streams.push_back({"pm1 a copy from before the first byte", decode_pm1, with_tail(w), 8,
                           bad, "copy reaches before the first byte"});
    }
    {
        // 32 bits, so a copy after the run would need more input.
        BitWriter w;
        abc_run(w);
        const Bytes data = w.bytes();
        streams.push_back(
            {"pm1 a run that completes the output is the end", decode_pm1, data, 3, none, "ABC"});
        streams.push_back({"pm1 the output ends inside a run", decode_pm1, data, 2, none, "AB"});
        streams.push_back({"pm1 the copy after a run is missing", decode_pm1, data, 4, early, ""});
    }
    {
        // Code 17: 10 and 000 both start class 3 (list position 64 + 6 bits),
        // 01 is class 2. 'a' starts at 65; after 'a' and 'b', position 32
        // holds '>', which started at 30.
        BitWriter w;
        w.put(17, 5).put(1, 1).put(0b10, 2);
        w.put(0b10, 2).put(1, 6);
        w.put(0b000, 3).put(2, 6);
        w.put(0b01, 2).put(0, 5);
        streams.push_back({"pm1 the two code words of class 3 in code 17", decode_pm1, with_tail(w),
                           3, none, "ab>"});
    }
    {
        // Code 31 reads no class bits: every literal is 4 bits. A run of 216
        // is followed by a command bit, not by a copy.
        BitWriter w;
        w.put(31, 5).put(1, 1).put(0b11'111'1111, 9).put(127, 7);
        for (int i = 0; i < 216; ++i)
            w.put(0, 4);
        w.put(1, 1).put(0b00, 2).put(1, 4);  // a run of 1: position 1, '!'
        streams.push_back({"pm1 a run of 216 has no copy after it", decode_pm1, with_tail(w), 217,
                           none, std::string(216, ' ') + "!"});
    }
    streams.push_back({"pm1 nothing is read for an empty member", decode_pm1, {}, 0, none, ""});
    streams.push_back({"pm1 no data at all", decode_pm1, {}, 1, early, ""});
    return streams;
}

TEST(PmarcStreams, Pm1StreamsDecodeOrFailAsTheyShould) {
    for (const Stream& s : pm1_streams())
        expect_stream(s);
}

// -pm2- tables. A code table with m > 0: the fields, `width` bits each, give
// symbol s the code length m + f - 1 (0: no code).
void code_table(BitWriter& w, unsigned m, unsigned width, const std::vector<unsigned>& fields) {
    w.put(static_cast<unsigned>(fields.size()), 5).put(m, 3).put(width, 3);
    for (unsigned f : fields)
        w.put(f, width);
}

// A code table whose only symbol is n - 1, taking no bits.
void single_symbol_table(BitWriter& w, unsigned n) {
    w.put(n, 5).put(0, 3);
}

void distance_table(BitWriter& w, std::initializer_list<unsigned> lengths) {
    for (unsigned length : lengths)
        w.put(length, 3);
}

// Literals 0 (list positions 0-7) and copies of 3 (symbol 9) with 1-bit codes:
// 0 and 1. The table calls for distance tables.
void literal_and_copy_code(BitWriter& w) {
    code_table(w, 1, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1});
}

std::vector<Stream> pm2_command_streams() {
    std::vector<Stream> streams;
    {
        // Codes 00 (symbol 0: 3 bits, list position 0-7), 01 (3: 5 bits,
        // 32-63), 10 (8: 2 bytes from 6 bits of distance), 11 (9: 3 bytes,
        // distance from the distance table: 0 for t = 0, 64 for t = 1, and 6
        // bits). A copy moves its bytes to the front of the list, one by one.
        BitWriter w;
        w.put(1, 1);
        code_table(w, 1, 2, {2, 0, 0, 2, 0, 0, 0, 0, 2, 2});
        distance_table(w, {1, 1, 0, 0, 0});
        w.put(0b01, 2).put(1, 5);            // 'A' at 33
        w.put(0b01, 2).put(2, 5);            // 'B' at 34
        w.put(0b00, 2).put(1, 3);            // 'A', now at 1
        w.put(0b10, 2).put(1, 6);            // "BA" from 2 back
        w.put(0b11, 2).put(0, 1).put(2, 6);  // "ABA" from 3 back
        w.put(0b11, 2).put(1, 1).put(0, 6);  // 3 spaces from 65 back, before the first byte
        w.put(0b00, 2).put(2, 3);            // the list is now space, 'A', 'B': 'B'
        const std::string expect = "ABABAABA   B";
        streams.push_back({"pm2 literals and copies", decode_pm2, w.bytes(), 12, none, expect});
        streams.push_back({"pm2 literals and copies, input to spare", decode_pm2, with_tail(w), 12,
                           none, expect});
        streams.push_back({"pm2 a copy that runs past the original size is cut short", decode_pm2,
                           w.bytes(), 10, none, "ABABAABA  "});
    }
    {
        // Code lengths 7 (symbol 0) and 133 (symbol 1: 8 + 3 bits): the long
        // code is 0000001 and 126 zeros. 0000001 then 1 starts no code.
        auto long_code = [](BitWriter& w) {
            w.put(0, 1);  // the ignored bit
            code_table(w, 7, 7, {1, 127});
            w.put(1, 7);
            for (int i = 0; i < 126; ++i)
                w.put(0, 1);
        };
        BitWriter w;
        long_code(w);
        w.put(0, 3);            // list position 8: '('
        w.put(0, 7).put(1, 3);  // position 1: the space
        streams.push_back({"pm2 a code of 133 bits", decode_pm2, with_tail(w), 2, none, "( "});
        BitWriter unused;
        long_code(unused);
        unused.put(0, 3).put(0b00000011, 8);
        streams.push_back({"pm2 a bit string beyond the long code", decode_pm2, with_tail(unused),
                           2, bad, "invalid code"});
    }
    {
        // Symbol 28 alone: 256 repeats of the last byte (spaces before the
        // first), and no distance table, which would need bits beyond the end.
        BitWriter w;
        w.put(1, 1);
        single_symbol_table(w, 29);
        streams.push_back({"pm2 symbol 28 alone reads no distance table", decode_pm2, w.bytes(),
                           600, none, std::string(600, ' ')});
    }
    {
        BitWriter w;
        w.put(1, 1);
        literal_and_copy_code(w);
        distance_table(w, {0, 0, 3, 0, 0});  // t = 2 alone: 128 + 7 bits, no code bits
        w.put(0, 1).put(1, 3);               // '!'
        w.put(1, 1).put(0, 7);               // 3 bytes from 129 back: spaces
        streams.push_back(
            {"pm2 a single-symbol distance table", decode_pm2, with_tail(w), 4, none, "!   "});
    }
    streams.push_back({"pm2 nothing is read for an empty member", decode_pm2, {}, 0, none, ""});
    streams.push_back({"pm2 no data at all", decode_pm2, {}, 1, early, ""});
    return streams;
}

TEST(PmarcStreams, Pm2CommandsDecodeAsTheyShould) {
    for (const Stream& s : pm2_command_streams())
        expect_stream(s);
}

// Tables that are over-full, name symbols without a meaning, or leave the
// bits read unused.
std::vector<Stream> pm2_refused_streams() {
    std::vector<Stream> streams;
    auto add = [&](const char* what, const BitWriter& w, const char* detail) {
        BitWriter tail = w;
        streams.push_back({what, decode_pm2, with_tail(tail), 8, bad, detail});
    };
    {
        BitWriter w;
        w.put(1, 1);
        single_symbol_table(w, 0);
        add("pm2 a single-symbol code table without symbols", w, "code table without symbols");
    }
    {
        BitWriter w;
        w.put(1, 1);
        code_table(w, 1, 1, {1, 1, 1});
        add("pm2 an over-full code table", w, "over-subscribed code lengths");
    }
    {
        BitWriter w;
        w.put(1, 1);
        literal_and_copy_code(w);
        distance_table(w, {1, 1, 1, 0, 0});
        add("pm2 an over-full distance table", w, "over-subscribed code lengths");
    }
    {
        // Codes 0 (symbol 0) and 1 (symbol 29).
        BitWriter w;
        w.put(1, 1);
        std::vector<unsigned> fields(30, 0);
        fields[0] = fields[29] = 1;
        code_table(w, 1, 1, fields);
        distance_table(w, {0, 0, 0, 0, 0});
        w.put(0, 1).put(0, 3).put(1, 1);
        add("pm2 a code for symbol 29", w, "invalid code");
    }
    {
        BitWriter w;
        w.put(1, 1);
        single_symbol_table(w, 31);  // symbol 30
        distance_table(w, {0, 0, 0, 0, 0});
        add("pm2 symbol 30 alone", w, "invalid code");
    }
    {
        BitWriter w;
        w.put(1, 1);
        code_table(w, 1, 1, {1, 0});  // 0: symbol 0; 1 starts no code
        w.put(0, 1).put(0, 3).put(1, 1);
        add("pm2 the unused half of a code table", w, "invalid code");
    }
    {
        BitWriter w;
        w.put(1, 1);
        literal_and_copy_code(w);
        distance_table(w, {0, 0, 0, 0, 0});
        w.put(0, 1).put(1, 3).put(1, 1);
        add("pm2 a copy with no distance codes", w, "invalid distance code");
    }
    {
        BitWriter w;
        w.put(1, 1);
        literal_and_copy_code(w);
        distance_table(w, {1, 2, 0, 0, 0});  // 0: t = 0, 10: t = 1; 11 starts no code
        w.put(0, 1).put(1, 3).put(1, 1).put(0b11, 2);
        add("pm2 the unused half of a distance table", w, "invalid distance code");
    }
    {
        // No distance codes are accepted while no copy needs one.
        BitWriter w;
        w.put(1, 1);
        literal_and_copy_code(w);
        distance_table(w, {0, 0, 0, 0, 0});
        w.put(0, 1).put(1, 3);
        streams.push_back(
            {"pm2 no distance codes, no copy", decode_pm2, with_tail(w), 1, none, "!"});
    }
    {
        BitWriter w;
        w.put(1, 1).put(10, 5).put(1, 3).put(1, 3).put(0b101, 3);
        streams.push_back({"pm2 a code table cut short", decode_pm2, w.bytes(), 1, early, ""});
    }
    return streams;
}

TEST(PmarcStreams, Pm2RefusesBadTables) {
    for (const Stream& s : pm2_refused_streams())
        expect_stream(s);
}

// Copies of 3 bytes from distance 0 (code 1, then t = 0 and 6 zero bits)
// repeat the last byte `n` times.
void repeat_last_byte(BitWriter& w, unsigned copies) {
    for (unsigned i = 0; i < copies; ++i)
        w.put(1, 1).put(0, 1).put(0, 6);
}

// The distance tables of 6, 7 and 8 symbols come at 1,024, 2,048 and 4,096
// bytes, after the command that reaches each point; each is used at once with
// its new top symbol: t = 5 (1,024 and 10 bits), 6 (2,048 and 11 bits), 7
// (4,096 and 12 bits). At 4,096 the bit 0 keeps the code table but the
// distance table is still read; at 8,192 the bit 0 reads nothing. After the
// last copy the rest of the byte is filled with 1 bits, which an update read
// too early or too late would take for a new code table.
TEST(PmarcStreams, Pm2DistanceTablesGrowAtTheirPoints) {
    BitWriter w;
    w.put(0, 1);  // the ignored bit
    literal_and_copy_code(w);
    distance_table(w, {1, 0, 0, 0, 1});  // t = 0: 0, t = 4: 1
    w.put(0, 1).put(1, 3);               // '!'
    repeat_last_byte(w, 341);            // to 1,024
    distance_table(w, {1, 0, 0, 0, 0, 1});
    w.put(1, 1).put(1, 1).put(0, 10);  // 1,025 back from 1,024: a space, then "!!"
    repeat_last_byte(w, 341);          // to 2,050
    distance_table(w, {1, 0, 0, 0, 0, 0, 1});
    w.put(1, 1).put(1, 1).put(2, 11);  // 2,051 back from 2,050: a space, then "!!"
    repeat_last_byte(w, 681);          // to 4,096
    w.put(0, 1);
    distance_table(w, {1, 0, 0, 0, 0, 0, 0, 1});
    w.put(1, 1).put(1, 1).put(0, 12);  // 4,097 back from 4,096: a space, then "!!"
    repeat_last_byte(w, 1365);         // to 8,194
    w.put(0, 1);
    w.put(1, 1).put(1, 1).put(1, 12);  // 4,098 back from 8,194: " !!" again
    w.fill_byte(1);

    std::string expect = std::string(1024, '!') + " !!" + std::string(1023, '!');
    expect += " !!" + std::string(2043, '!');
    expect += " !!" + std::string(4095, '!') + " !!";
    ASSERT_EQ(expect.size(), 8197u);
    expect_stream({"pm2 distance table updates", decode_pm2, w.bytes(), 8197, none, expect});
}

// A new code table at 4,096 and 12,288 (bit 1), none at 8,192 (bit 0); the
// output ends exactly at 16,384, where the update is not read. The rest of the
// last byte is 1 bits: read as an update, they would start a code table.
TEST(PmarcStreams, Pm2CodeTablesChangeAtTheirPoints) {
    BitWriter w;
    w.put(1, 1);
    single_symbol_table(w, 29);  // 256 repeats of the last byte: spaces to 4,096
    w.put(1, 1);
    code_table(w, 1, 1, {1, 1});  // 0: symbol 0 (positions 0-7), 1: symbol 1 (8-15)
    for (int i = 0; i < 4096; ++i)
        w.put(0, 1).put(1, 3);  // position 1: '!' and the space in turn, to 8,192
    w.put(0, 1);
    w.put(1, 1).put(0, 3);  // position 8: '(', 8 after the space
    for (int i = 0; i < 4095; ++i)
        w.put(0, 1).put(0, 3);  // to 12,288
    w.put(1, 1);
    single_symbol_table(w, 29);  // 16 repeats of 256 to 16,384
    w.fill_byte(1);

    std::string expect = std::string(4096, ' ');
    for (int i = 0; i < 2048; ++i)
        expect += "! ";
    expect += std::string(8192, '(');
    expect_stream({"pm2 code table updates", decode_pm2, w.bytes(), 16384, none, expect});
}

// Up to 200,000 bytes: a -pm2- table of symbol 28 alone gives 4,096 bytes for
// each bit it reads.
TEST(PmarcStreams, ArbitraryBytesNeverRunPastTheOriginalSize) {
    testing::expect_arbitrary_bytes_stay_within_size({decode_pm1, decode_pm2}, {1000, 200000});
}

}  // namespace
}  // namespace kestrow::lha
