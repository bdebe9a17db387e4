// Canonical Huffman decoding tables: every code of every length, including
// the long ones that go through a sub-table, decodes to its symbol and length;
// unused bit patterns of an incomplete code are marked; faulty lengths are refused.
#include "lha/huffman_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kestrow::lha {
namespace {

using Table = HuffmanTable<6, 32>;

std::vector<std::uint32_t> values_for(std::size_t symbols) {
    std::vector<std::uint32_t> values(symbols);
    for (std::size_t s = 0; s < symbols; ++s)
        values[s] = static_cast<std::uint32_t>(s + 100) << huffman::kValueShift;
    return values;
}

// The code of `length` bits `code`, followed by `filler` bits, as the top of a bit buffer.
std::uint64_t word_of(std::uint32_t code, unsigned length, std::uint64_t filler) {
    return (std::uint64_t{code} << (64 - length)) | (filler >> length);
}

TEST(HuffmanTable, EveryCodeDecodesToItsSymbolAndLength) {
    // Symbols 0..15 get lengths 16, 15, ..., 1 in reverse and symbol 16 a second 16:
    // a complete code from 1 to 16 bits. Canonical codes: length 1 is 0,
    // length 2 is 10, ..., length 16 are 1111111111111110 and ...11.
    std::vector<std::uint8_t> lengths(17);
    for (unsigned s = 0; s < 16; ++s)
        lengths[s] = static_cast<std::uint8_t>(16 - s);
    lengths[16] = 16;
    const auto values = values_for(lengths.size());
    Table table;
    ASSERT_EQ(table.build(lengths, values.data()), nullptr);

    for (unsigned s = 0; s < lengths.size(); ++s) {
        const unsigned length = lengths[s];
        const std::uint32_t code = s == 16 ? 0xFFFF : ((1u << length) - 2);
        for (std::uint64_t filler :
             {std::uint64_t{0}, ~std::uint64_t{0}, std::uint64_t{0x5A5A5A5A5A5A5A5A}}) {
            const std::uint32_t entry = table.lookup(word_of(code, length, filler));
            EXPECT_EQ(entry & huffman::kBitsMask, length) << "symbol " << s;
            EXPECT_EQ(entry >> huffman::kValueShift, s + 100) << "symbol " << s;
            EXPECT_FALSE(entry & huffman::kInvalid) << "symbol " << s;
        }
    }
}

// Large alphabets whose lengths are scattered over the symbols (equal lengths
// far apart, runs of unused symbols, sizes with every remainder modulo 4):
// each symbol decodes from the canonical code found by the rule itself,
// codes in (length, symbol) order.
TEST(HuffmanTable, ScatteredLengthsKeepSymbolOrderWithinALength) {
    for (std::size_t size :
         {std::size_t{510}, std::size_t{509}, std::size_t{19}, std::size_t{6}, std::size_t{3}}) {
        // A few short codes and the rest 0 (unused) or 10 to 16 bits, from a
        // fixed pseudo-random sequence: at most 0.4375 + 510 / 1024 of the code space.
        std::vector<std::uint8_t> lengths(size);
        std::uint32_t state = 12345;
        for (std::size_t s = 0; s < size; ++s) {
            state = state * 1103515245 + 12345;
            const unsigned pick = (state >> 16) % 8;
            lengths[s] = static_cast<std::uint8_t>(pick == 0 ? 0 : 9 + pick);
        }
        lengths[size / 2] = 2;
        lengths[size - 1] = 3;
        lengths[0] = 4;
        const auto values = values_for(size);
        HuffmanTable<11, 510> table;
        ASSERT_EQ(table.build(lengths, values.data()), nullptr) << size << " symbols";

        std::uint32_t code = 0;
        for (unsigned length = 1; length <= huffman::kMaxCodeLength; ++length, code <<= 1) {
            for (std::size_t s = 0; s < size; ++s) {
                if (lengths[s] != length) continue;
                const std::uint32_t entry =
                    table.lookup(word_of(code++, length, ~std::uint64_t{0}));
                EXPECT_EQ(entry & huffman::kBitsMask, length) << size << " symbols, symbol " << s;
                EXPECT_EQ(entry >> huffman::kValueShift, s + 100)
                    << size << " symbols, symbol " << s;
            }
        }
    }
}

TEST(HuffmanTable, UnusedPatternsOfAnIncompleteCodeAreInvalid) {
    // 0 and 10 are codes; nothing starts with 11.
    std::vector<std::uint8_t> lengths{1, 2, 0, 0};
    std::vector<std::uint8_t> long_lengths{1, 2, 3, 16};  // 0, 10, 110, 1110000000000000
    const auto values = values_for(4);
    Table table;
    ASSERT_EQ(table.build(lengths, values.data()), nullptr);
    EXPECT_EQ(table.lookup(word_of(0b10, 2, 0)) >> huffman::kValueShift, 101u);
    EXPECT_TRUE(table.lookup(word_of(0b11, 2, 0)) & huffman::kInvalid);

    ASSERT_EQ(table.build(long_lengths, values.data()), nullptr);
    EXPECT_EQ(table.lookup(word_of(0b1110000000000000, 16, 0)) >> huffman::kValueShift, 103u);
    EXPECT_TRUE(table.lookup(word_of(0b1110000000000001, 16, 0)) & huffman::kInvalid);
    EXPECT_TRUE(table.lookup(word_of(0b1111, 4, 0)) & huffman::kInvalid);
    // A rebuild starts afresh: no link of the last table survives.
    ASSERT_EQ(table.build(lengths, values.data()), nullptr);
    EXPECT_TRUE(table.lookup(word_of(0b1110000000000000, 16, 0)) & huffman::kInvalid);
}

TEST(HuffmanTable, FaultyLengthsAreRefused) {
    const auto values = values_for(4);
    Table table;
    const std::vector<std::uint8_t> three_of_one{1, 1, 1};
    const std::vector<std::uint8_t> too_long{1, 17};
    EXPECT_STREQ(table.build(three_of_one, values.data()), "over-subscribed code lengths");
    EXPECT_STREQ(table.build(too_long, values.data()), "code length over 16 bits");
}

TEST(HuffmanTable, SingleSymbolTakesNoBits) {
    const auto values = values_for(4);
    Table table;
    table.build_single(values, 3);
    for (std::uint64_t word : {std::uint64_t{0}, ~std::uint64_t{0}}) {
        EXPECT_EQ(table.lookup(word) & huffman::kBitsMask, 0u);
        EXPECT_EQ(table.lookup(word), values[3]);
    }
}

TEST(HuffmanTable, SingleSymbolOutsideTheAlphabetIsInvalid) {
    const auto values = values_for(4);
    Table table;
    table.build_single(values, 4);
    for (std::uint64_t word : {std::uint64_t{0}, ~std::uint64_t{0}})
        EXPECT_TRUE(table.lookup(word) & huffman::kInvalid);
}

// A table of numbers: for every code, short or through a sub-table, and the
// smallest, largest and a middle value of its extra bits, the bits the entry
// takes are code and extra bits, and number_at() gives base plus extra bits,
// up to the largest that fits the field (a base of 2^18 with 18 extra bits).
TEST(HuffmanTable, NumbersAddTheirExtraBits) {
    constexpr unsigned kShift = 13;
    struct Symbol {
        std::uint8_t length;
        unsigned extra_bits;
        std::uint32_t base;
    };
    const std::vector<Symbol> symbols{
        {1, 0, 0},     {3, 0, 5},  {3, 2, 7},  {5, 10, 1000},      {5, 18, 1u << 18}, {6, 4, 3},
        {7, 12, 4096}, {8, 0, 77}, {12, 1, 2}, {16, 18, 1u << 17}, {16, 6, 9}};
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint32_t> values;
    for (const Symbol& s : symbols) {
        lengths.push_back(s.length);
        values.push_back((s.base << kShift) | s.extra_bits);
    }
    HuffmanTable<6, 32, kShift> table;
    ASSERT_EQ(table.build(lengths, values.data()), nullptr);

    std::uint32_t code = 0;  // canonical codes: the lengths above never fall
    unsigned previous = lengths[0];
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const Symbol& s = symbols[i];
        code <<= s.length - previous;
        previous = s.length;
        const std::uint32_t max_extra = (std::uint32_t{1} << s.extra_bits) - 1;
        for (std::uint32_t extra : {std::uint32_t{0}, max_extra / 3, max_extra}) {
            const unsigned taken = s.length + s.extra_bits;
            const std::uint64_t word = (std::uint64_t{code} << (64 - s.length)) |
                                       (std::uint64_t{extra} << (64 - taken)) |
                                       (std::uint64_t{0x5A5A5A5A5A5A5A5A} >> taken);
            const std::uint32_t entry = table.lookup(word);
            EXPECT_EQ(entry & huffman::kBitsMask, s.length + s.extra_bits) << "symbol " << i;
            EXPECT_EQ(huffman::number_at<kShift>(word, entry), s.base + extra)
                << "symbol " << i << ", extra " << extra;
        }
        ++code;
    }
}

}  // namespace
}  // namespace kestrow::lha
