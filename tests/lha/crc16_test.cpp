#include "lha/crc16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrow::lha {
namespace {

std::uint16_t crc_of(const std::string& s) {
    return crc16_update(0, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

TEST(Crc16, KnownValues) {
    // CRC-16/ARC check value.
    EXPECT_EQ(crc_of("123456789"), 0xBB3D);
    EXPECT_EQ(crc_of(""), 0x0000);
    EXPECT_EQ(crc_of("A"), 0x30C0);
}

TEST(Crc16, SplitAnywhereGivesTheSameValue) {
    std::vector<std::uint8_t> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 131 + 7);
    const std::uint16_t whole = crc16_update(0, data.data(), data.size());
    for (std::size_t cut : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 33u, 500u, 999u, 1000u}) {
        std::uint16_t crc = crc16_update(0, data.data(), cut);
        crc = crc16_update(crc, data.data() + cut, data.size() - cut);
        EXPECT_EQ(crc, whole) << "cut at " << cut;
    }
}

// Long runs take a different path (folding by carry-less multiplication where
// the processor has it): every length and alignment must agree with the
// definition, one bit at a time.
TEST(Crc16, AgreesWithTheBitwiseDefinition) {
    auto bitwise = [](std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            crc ^= data[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        return crc;
    };
    std::vector<std::uint8_t> data(5000);
    std::uint32_t x = 12345;
    for (auto& b : data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    for (std::size_t offset : {0u, 1u, 3u, 8u, 15u}) {
        for (std::size_t size = 0; size + offset <= data.size(); size += size < 300 ? 1 : 97) {
            const std::uint16_t start = static_cast<std::uint16_t>(size * 7919);
            ASSERT_EQ(crc16_update(start, data.data() + offset, size),
                      bitwise(start, data.data() + offset, size))
                << "offset " << offset << " size " << size;
        }
    }
}

// Skipping over zero bytes must equal feeding them, for short runs, runs
// around powers of two and long ones, from any register value.
TEST(Crc16, ZerosAgreeWithFeedingZeros) {
    std::vector<std::uint8_t> zeros(70000, 0);
    std::vector<std::size_t> counts;
    for (std::size_t n = 0; n <= 40; ++n)
        counts.push_back(n);
    for (std::size_t power = 64; power <= 65536; power *= 2)
        for (std::size_t n : {power - 1, power, power + 1})
            counts.push_back(n);
    counts.push_back(zeros.size());
    for (std::uint32_t start : {0x0000u, 0x0001u, 0x8000u, 0xBB3Du, 0xFFFFu}) {
        for (std::size_t n : counts) {
            const auto crc = static_cast<std::uint16_t>(start);
            ASSERT_EQ(crc16_zeros(crc, n), crc16_update(crc, zeros.data(), n))
                << "start " << start << ", " << n << " zeros";
        }
    }
    // Runs too long to feed: two runs in a row equal one run of both lengths.
    for (std::uint64_t a : {std::uint64_t{1} << 32, std::uint64_t{0xFFFFFFFFFFFull}})
        for (std::uint64_t b : {std::uint64_t{1}, std::uint64_t{12345678901}})
            EXPECT_EQ(crc16_zeros(crc16_zeros(0xBB3D, a), b), crc16_zeros(0xBB3D, a + b));
}

}  // namespace
}  // namespace kestrow::lha
