// The adaptive Huffman tree on small cases worked out by hand: which bit
// selects which child, how a leaf is split, how counting moves a symbol
// toward the root, and how the tree is rebuilt with halved counts.
#include "lha/adaptive_huffman.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace kestrow::lha {
namespace {

class BytesInput final : public CompressedInput {
public:
    explicit BytesInput(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::span<const std::uint8_t> next_chunk() override {
        if (given_) return {};
        given_ = true;
        return bytes_;
    }

private:
    std::vector<std::uint8_t> bytes_;
    bool given_ = false;
};

// The symbol the tree reads from a stream starting with the bit `first`,
// and the number of bits it took.
struct Read {
    unsigned symbol;
    unsigned bits;
};

Read read_from(const AdaptiveHuffmanTree& tree, unsigned first) {
    BytesInput in({static_cast<std::uint8_t>(first ? 0xFF : 0x00)});
    BitReader bits(in);
    const unsigned symbol = tree.decode(bits);
    unsigned taken = 0;
    while (!bits.overrun()) {
        bits.read(1);
        ++taken;
    }
    return {symbol, 8 - (taken - 1)};
}

TEST(AdaptiveHuffmanTree, ASingleLeafReadsNoBits) {
    AdaptiveHuffmanTree tree(1, 0);
    BytesInput in({});
    BitReader bits(in);
    EXPECT_EQ(tree.decode(bits), 0u);
    EXPECT_FALSE(bits.overrun());
}

TEST(AdaptiveHuffmanTree, ASplitLeafKeepsTheOneBitAndTheNewLeafTakesZero) {
    AdaptiveHuffmanTree tree(1, 0);
    tree.increment(0);
    tree.add_leaf();
    tree.update(1);  // the new leaf is counted once: now 1 against 1
    EXPECT_EQ(tree.leaves(), 2u);
    EXPECT_EQ(tree.root_count(), 2u);
    EXPECT_EQ(read_from(tree, 1).symbol, 0u);
    EXPECT_EQ(read_from(tree, 0).symbol, 1u);

    // Counted again, symbol 1 changes places with symbol 0, the farthest
    // node of its count toward the root.
    tree.increment(1);
    EXPECT_EQ(read_from(tree, 1).symbol, 1u);
    EXPECT_EQ(read_from(tree, 0).symbol, 0u);
}

TEST(AdaptiveHuffmanTree, AFrequentSymbolMovesToTheShortestCode) {
    AdaptiveHuffmanTree tree(4, 1);  // four codes of two bits
    EXPECT_EQ(read_from(tree, 1).bits, 2u);
    for (int i = 0; i < 3; ++i)
        tree.increment(0);
    // Counts 4, 1, 1, 1: symbol 0 alone under the root, selected by a 1 bit.
    EXPECT_EQ(read_from(tree, 1).symbol, 0u);
    EXPECT_EQ(read_from(tree, 1).bits, 1u);
    EXPECT_EQ(read_from(tree, 0).bits, 2u);
    EXPECT_EQ(tree.root_count(), 7u);
}

TEST(AdaptiveHuffmanTree, RebuildHalvesTheCountsRoundingUp) {
    AdaptiveHuffmanTree tree(2, 1);
    for (int i = 0; i < 4; ++i)
        tree.increment(1);
    tree.rebuild();  // 5 and 1 become 3 and 1
    EXPECT_EQ(tree.root_count(), 4u);
    EXPECT_EQ(read_from(tree, 1).symbol, 1u);
}

TEST(AdaptiveHuffmanTree, UpdateRebuildsOnceTheRootReaches0x8000) {
    AdaptiveHuffmanTree tree(2, 1);
    for (unsigned i = 0; i < 0x8000 - 3; ++i)
        tree.update(0);
    EXPECT_EQ(tree.root_count(), 0x7FFFu);
    tree.update(1);  // 0x7FFF: no rebuild yet
    EXPECT_EQ(tree.root_count(), 0x8000u);
    tree.update(1);  // 0x7FFE and 2 become 0x3FFF and 1, then 2
    EXPECT_EQ(tree.root_count(), 0x3FFFu + 2u);
}

}  // namespace
}  // namespace kestrow::lha
