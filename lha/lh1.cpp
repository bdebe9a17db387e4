// -lh1-: LZ77 over a 4 KiB history, with an adaptive Huffman code of 314
// symbols (256 literals, then copy lengths 3 .. 60) and a fixed prefix code for
// the upper 6 bits of each 12-bit copy position.
#include <array>
#include <cstdint>

#include "lha/adaptive_lz.h"
#include "lha/huffman_table.h"
#include "lha/method_decoders.h"

namespace kestrow::lha {
namespace {

constexpr unsigned kSymbols = 314;
constexpr unsigned kPositionPrefixBits = 8;  // the longest code of the position prefix
constexpr unsigned kPositionPrefixSymbols = 64;

// The fixed prefix code of the upper 6 position bits, as a table indexed by
// the next 8 bits. Its canonical codes follow from the lengths 3 (symbol 0),
// 4 (1-3), 5 (4-11), 6 (12-23), 7 (24-47) and 8 (48-63), which fill the code
// space exactly.
class PositionPrefixTable {
public:
    PositionPrefixTable() {
        std::array<std::uint8_t, kPositionPrefixSymbols> lengths;
        std::array<std::uint32_t, kPositionPrefixSymbols> values;
        for (unsigned s = 0; s < kPositionPrefixSymbols; ++s) {
            lengths[s] = s < 1 ? 3 : s < 4 ? 4 : s < 12 ? 5 : s < 24 ? 6 : s < 48 ? 7 : 8;
            values[s] = s << huffman::kValueShift;
        }
        huffman::build_table(lengths, values.data(), kPositionPrefixBits, entries_.data());
    }

    // Reads a whole position: the prefix code, then the lower 6 bits as they are.
    unsigned decode(BitReader& bits) const {
        bits.ensure(kPositionPrefixBits + 6);
        const std::uint32_t entry = entries_[bits.peek(kPositionPrefixBits)];
        bits.consume(entry & huffman::kBitsMask);
        return (entry >> huffman::kValueShift << 6) | bits.read(6);
    }

private:
    std::array<std::uint32_t, 1u << kPositionPrefixBits> entries_;
};

}  // namespace

DecodeResult decode_lh1(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    static const PositionPrefixTable positions;
    return decode_adaptive_lz<4096>(in, original_size, out, kSymbols,
                                    [](BitReader& bits, unsigned symbol, std::uint64_t) {
                                        return AdaptiveCopy{positions.decode(bits), symbol - 253};
                                    });
}

}  // namespace kestrow::lha
