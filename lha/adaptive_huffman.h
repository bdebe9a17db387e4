// The adaptive Huffman tree of the 1988 LZHUF program, used by -lh1- and -lh2-.
//
// The nodes are kept in one array ordered by count, the root first and the
// rarest node last, so that every node's count is at least that of every node
// after it. The two children of an internal node sit side by side; a 1 bit
// selects the first of them (the one nearer the root end), a 0 bit the second.
// After a symbol is decoded, the counts on the path from its leaf to the root
// go up by one; before each node is increased it is exchanged with the
// farthest node of the same count toward the root, which keeps the order.
#pragma once

#include <array>
#include <cstdint>

#include "lha/bit_reader.h"

namespace kestrow::lha {

class AdaptiveHuffmanTree {
public:
    static constexpr unsigned kMaxLeaves = 314;
    static constexpr std::uint32_t kRootLimit = 0x8000;

    // A tree of the symbols 0 .. leaves − 1, each with `count`; symbol 0 is
    // the last node of the order.
    AdaptiveHuffmanTree(unsigned leaves, std::uint32_t count);

    unsigned leaves() const { return leaves_; }
    std::uint32_t root_count() const { return count_[0]; }

    // Reads one symbol (a tree of one leaf reads no bits). The tree is not
    // changed: call increment() with the symbol afterwards.
    unsigned decode(BitReader& bits) const {
        unsigned node = 0;
        while (!(down_[node] & kLeaf)) {
            // Walk down through up to 32 buffered bits at a time.
            bits.ensure(32);
            std::uint64_t word = bits.peek_word();
            unsigned used = 0;
            do {
                node = down_[node] + 1 - static_cast<unsigned>(word >> 63);
                word <<= 1;
                ++used;
            } while (!(down_[node] & kLeaf) && used < 32);
            bits.consume(used);
        }
        return down_[node] & ~kLeaf;
    }

    // Counts one more occurrence of `symbol`.
    void increment(unsigned symbol);

    // Counts `symbol`; once the root's count has reached 0x8000, the tree is
    // first rebuilt with halved counts.
    void update(unsigned symbol) {
        if (count_[0] >= kRootLimit) rebuild();
        increment(symbol);
    }

    // Halves every leaf's count, rounding up, and builds the tree anew from them.
    void rebuild();

    // Splits the last leaf into itself and a new leaf for the symbol leaves(),
    // whose count is 0. The split node stays in place as their parent. Needs
    // leaves() < kMaxLeaves.
    void add_leaf();

private:
    static constexpr unsigned kMaxNodes = 2 * kMaxLeaves - 1;
    static constexpr std::uint16_t kLeaf = 0x8000;  // marks a leaf in down_, the symbol below it

    // Builds the nodes from leaves listed rarest first, counts in `count` and
    // down_ entries in `down`.
    void build(std::array<std::uint32_t, kMaxNodes>& count,
               std::array<std::uint16_t, kMaxNodes>& down, unsigned leaves);
    void swap_nodes(unsigned a, unsigned b);
    // Points the children (or the symbol) held at `node` back to it.
    void link(unsigned node);

    unsigned leaves_ = 0;
    unsigned nodes_ = 0;
    std::array<std::uint32_t, kMaxNodes> count_{};
    std::array<std::uint16_t, kMaxNodes> down_{};   // first child, or kLeaf | symbol
    std::array<std::uint16_t, kMaxNodes> up_{};     // parent
    std::array<std::uint16_t, kMaxLeaves> leaf_{};  // node of each symbol
};

}  // namespace kestrow::lha
