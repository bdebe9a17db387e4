// -lh2-: LZ77 over an 8 KiB history with two adaptive Huffman trees: one for
// the 286 symbols (256 literals, then copy lengths from 3; the last symbol is
// followed by 8 bits added to it) and one for the upper 7 bits of each 13-bit
// copy position, which grows one leaf for every 64 bytes of output.
#include <cstdint>

#include "lha/adaptive_lz.h"
#include "lha/method_decoders.h"

namespace kestrow::lha {
namespace {

constexpr unsigned kSymbols = 286;
constexpr unsigned kExtendedSymbol = 285;  // followed by 8 bits added to it
constexpr unsigned kPositionLeaves = 128;
constexpr unsigned kBytesPerPositionLeaf = 64;

// The position tree: it starts with the single leaf 0, not yet counted, and
// gains a leaf while the output so far exceeds 64 bytes per leaf.
class PositionTree {
public:
    // Adds the leaves that `produced` bytes of output call for; each new leaf
    // is counted once.
    void grow(std::uint64_t produced) {
        while (tree_.leaves() < kPositionLeaves &&
               produced > std::uint64_t{kBytesPerPositionLeaf} * tree_.leaves()) {
            tree_.add_leaf();
            tree_.update(tree_.leaves() - 1);
        }
    }

    unsigned decode(BitReader& bits) {
        const unsigned symbol = tree_.decode(bits);
        tree_.update(symbol);
        return symbol;
    }

private:
    AdaptiveHuffmanTree tree_{1, 0};
};

}  // namespace

DecodeResult decode_lh2(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    PositionTree positions;
    return decode_adaptive_lz<8192>(
        in, original_size, out, kSymbols,
        [&positions](BitReader& bits, unsigned symbol, std::uint64_t produced) {
            unsigned length = symbol - 253;
            if (symbol == kExtendedSymbol) length += bits.read(8);
            positions.grow(produced);
            return AdaptiveCopy{(positions.decode(bits) << 6) | bits.read(6), length};
        });
}

}  // namespace kestrow::lha
