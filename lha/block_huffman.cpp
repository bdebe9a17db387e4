// -lh4-, -lh5-, -lh6-, -lh7- and -lhx-: LZ77 with static Huffman codes sent
// block by block (tables as in block_tables.h). The methods differ in the
// dictionary size and in NP, the number of position codes (PBIT bits give a
// table count):
//
//   -lh4-  4 KiB  NP 14  PBIT 4      -lh7-   64 KiB  NP 17  PBIT 5
//   -lh5-  8 KiB  NP 14  PBIT 4      -lhx-  512 KiB  NP 20  PBIT 5
//   -lh6- 32 KiB  NP 16  PBIT 5
//
// Symbols 0-255 are literal bytes; a symbol c of 256-509 copies c - 253 bytes
// (3-256). A copy's position code p gives the distance: p for p < 2, else
// 2^(p-1) plus p - 1 further bits; the copy starts distance + 1 bytes back.
// The dictionary size bounds that: -lh4- has the position codes of -lh5- but
// only half its history, so the top code (13) is invalid there.
#include <array>

#include "lha/block_tables.h"
#include "lha/method_decoders.h"
#include "lha/sliding_window.h"

namespace kestrow::lha {
namespace {

constexpr unsigned kLongestCopy = 256;
constexpr unsigned kSymbolCount = 256 + (kLongestCopy - 3 + 1);  // literals, copies of 3 or more
static_assert(kSymbolCount <= huffman::kMaxSymbols);
static_assert(kLongestCopy <= SlidingWindow::kMaxCopy, "the window takes the longest copy");
constexpr unsigned kMaxPositionCount = 20;

constexpr std::array<std::uint32_t, kSymbolCount> kSymbolValues = [] {
    std::array<std::uint32_t, kSymbolCount> values{};
    for (unsigned c = 0; c < kSymbolCount; ++c)
        values[c] = c < 256 ? lz::literal_value(c) : lz::number_value(c - 253, 0);
    return values;
}();

class FamilyBlockReader final : public BlockReader {
public:
    FamilyBlockReader(unsigned position_count, unsigned position_count_bits,
                      std::size_t dictionary_size)
        : alphabets_{kSymbolValues, std::span(position_values_).first(position_count),
                     position_count_bits, false} {
        for (unsigned p = 0; p < position_count; ++p) {
            const unsigned extra_bits = p < 2 ? 0 : p - 1;
            const std::uint32_t distance = p < 2 ? p : std::uint32_t{1} << (p - 1);
            // The farthest copy of code p starts 2^p bytes back.
            const bool fits = p < 2 || (std::size_t{1} << p) <= dictionary_size;
            position_values_[p] =
                fits ? lz::position_value(distance, extra_bits) : huffman::kInvalid;
        }
    }

    FamilyBlockReader(const FamilyBlockReader&) = delete;  // alphabets_ points into it
    FamilyBlockReader& operator=(const FamilyBlockReader&) = delete;

    DecodeResult read_tables(BitReader& bits, LzTables& tables) const override {
        return read_block_tables(bits, alphabets_, tables);
    }

    bool copy_lengths_have_extra_bits() const override { return false; }

private:
    std::array<std::uint32_t, kMaxPositionCount> position_values_{};
    BlockAlphabets alphabets_;
};

struct BlockMethod {
    FamilyBlockReader blocks;
    std::size_t dictionary_size;

    BlockMethod(unsigned position_count, unsigned position_count_bits, std::size_t dictionary_size)
        : blocks(position_count, position_count_bits, dictionary_size),
          dictionary_size(dictionary_size) {}

    DecodeResult decode(CompressedInput& in, std::uint64_t original_size,
                        DecodedOutput& out) const {
        return decode_static_lz(in, original_size, out, dictionary_size, blocks);
    }
};

const BlockMethod kLh4(14, 4, 4 * 1024);
const BlockMethod kLh5(14, 4, 8 * 1024);
const BlockMethod kLh6(16, 5, 32 * 1024);
const BlockMethod kLh7(17, 5, 64 * 1024);
const BlockMethod kLhx(20, 5, 512 * 1024);

}  // namespace

DecodeResult decode_lh4(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLh4.decode(in, original_size, out);
}
DecodeResult decode_lh5(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLh5.decode(in, original_size, out);
}
DecodeResult decode_lh6(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLh6.decode(in, original_size, out);
}
DecodeResult decode_lh7(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLh7.decode(in, original_size, out);
}
DecodeResult decode_lhx(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLhx.decode(in, original_size, out);
}

}  // namespace kestrow::lha
