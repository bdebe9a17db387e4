// LHARK's -lh7-: the blocks of the -lh4- .. -lhx- family (block_tables.h) over
// alphabets of its own, with a 64 KiB history.
//
// Symbols 0-255 are literal bytes; 256-288 are copies, 289 symbols in all.
// Copy lengths: 256-263 copy c - 253 bytes (3-10); 264-287 are followed by
// e = (c - 260) / 4 extra bits x, and copy (4 + c mod 4) * 2^e + x + 3 bytes
// (11-514); 288 copies 514 bytes.
// Positions: a 6-bit count. Symbols 0-3 are the distance itself; from 4 on,
// e = (p - 2) / 2 extra bits x follow and the distance is
// (2 + p mod 2) * 2^e + x. Symbols 0-31 reach 65,535 back; 32-63 would reach
// past the history and are bad data. The copy starts distance + 1 bytes back.
// A zero run of the symbol lengths ends at the count, and a copy that runs
// past the original size ends there.
#include <array>

#include "lha/block_tables.h"
#include "lha/method_decoders.h"
#include "lha/sliding_window.h"

namespace kestrow::lha {
namespace {

constexpr unsigned kSymbolCount = 289;
constexpr unsigned kPositionCount = 64;
constexpr unsigned kSoundPositionCount = 32;
constexpr std::size_t kDictionarySize = 64 * 1024;
constexpr unsigned kLongestCopy = 514;
static_assert(kLongestCopy <= SlidingWindow::kMaxCopy, "the window takes the longest copy");

constexpr std::array<std::uint32_t, kSymbolCount> kSymbolValues = [] {
    std::array<std::uint32_t, kSymbolCount> values{};
    for (unsigned c = 0; c < kSymbolCount; ++c) {
        if (c < 256) {
            values[c] = lz::literal_value(c);
        } else if (c < 264) {
            values[c] = lz::number_value(c - 253, 0);
        } else if (c < 288) {
            const unsigned extra_bits = (c - 260) / 4;
            values[c] = lz::number_value(((4 + c % 4) << extra_bits) + 3, extra_bits);
        } else {
            values[c] = lz::number_value(kLongestCopy, 0);
        }
    }
    return values;
}();

constexpr std::array<std::uint32_t, kPositionCount> kPositionValues = [] {
    std::array<std::uint32_t, kPositionCount> values{};
    for (unsigned p = 0; p < kPositionCount; ++p) {
        if (p >= kSoundPositionCount) {
            values[p] = huffman::kInvalid;
            continue;
        }
        const unsigned extra_bits = p < 4 ? 0 : (p - 2) / 2;
        const std::uint32_t distance = p < 4 ? p : (2 + p % 2) << extra_bits;
        values[p] = lz::position_value(distance, extra_bits);
    }
    return values;
}();

class LharkBlockReader final : public BlockReader {
public:
    DecodeResult read_tables(BitReader& bits, LzTables& tables) const override {
        return read_block_tables(bits, {kSymbolValues, kPositionValues, 6, true}, tables);
    }

    bool copies_end_at_the_original_size() const override { return true; }
};

const LharkBlockReader kBlocks;

}  // namespace

DecodeResult decode_lhark(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return decode_static_lz(in, original_size, out, kDictionarySize, kBlocks);
}

}  // namespace kestrow::lha
