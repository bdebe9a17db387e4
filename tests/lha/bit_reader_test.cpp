// The bit reader hands out every input bit in order, most significant first,
// however the input is chunked and however its two refills (the careful one
// behind ensure() and the word-wide refill_word() of the fast loops) are mixed;
// past the end it gives zero bits and says so.
#include "lha/bit_reader.h"

#include <gtest/gtest.h>

#include "tests/lha/archive_builder.h"
#include "tests/lha/member_input.h"

namespace kestrow::lha {
namespace {

std::uint32_t reference_bits(const testing::Bytes& data, std::size_t from, unsigned n) {
    std::uint32_t v = 0;
    for (std::size_t bit = from; bit < from + n; ++bit) {
        const unsigned b = bit / 8 < data.size() ? (data[bit / 8] >> (7 - bit % 8)) & 1 : 0;
        v = (v << 1) | b;
    }
    return v;
}

TEST(BitReader, ReadsEveryBitInOrderHoweverChunkedAndRefilled) {
    const testing::Bytes data = testing::sample_data(200, 3);
    const std::size_t total = data.size() * 8;
    for (std::size_t chunk : {1, 3, 7, 8, 9, 12, 13, 64, 1000}) {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            testing::ChunkedInput in(data, chunk);
            BitReader bits(in);
            std::size_t at = 0;
            unsigned state = seed;
            while (at + 32 <= total) {
                state = state * 1103515245 + 12345;
                const unsigned n = 1 + (state >> 16) % 32;
                // A careful step refills with ensure(), a fast loop with
                // refill_word(); a code that takes no bits leaves one refill
                // straight after the other.
                if ((state >> 8) & 1) bits.ensure(56);
                if (((state >> 9) & 1) && bits.buffer().word_available())
                    bits.buffer().refill_word();
                ASSERT_EQ(bits.read(n), reference_bits(data, at, n))
                    << "chunk " << chunk << " seed " << seed << " bit " << at;
                at += n;
                ASSERT_FALSE(bits.overrun());
            }
            const std::size_t left = total - at;
            bits.ensure(56);
            EXPECT_FALSE(bits.ends_within(static_cast<unsigned>(left)));
            EXPECT_TRUE(bits.ends_within(static_cast<unsigned>(left + 1)));
            bits.consume(static_cast<unsigned>(left));
            EXPECT_FALSE(bits.overrun());
            EXPECT_EQ(bits.read(16), 0u);  // zero bits past the end ...
            EXPECT_TRUE(bits.overrun());   // ... and the reader knows
        }
    }
}

}  // namespace
}  // namespace kestrow::lha
