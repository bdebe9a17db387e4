#include "lha/adaptive_huffman.h"

#include <utility>

namespace kestrow::lha {

AdaptiveHuffmanTree::AdaptiveHuffmanTree(unsigned leaves, std::uint32_t initial_count) {
    std::array<std::uint32_t, kMaxNodes> count;
    std::array<std::uint16_t, kMaxNodes> down;
    for (unsigned i = 0; i < leaves; ++i) {
        count[i] = initial_count;
        down[i] = static_cast<std::uint16_t>(kLeaf | i);
    }
    build(count, down, leaves);
}

void AdaptiveHuffmanTree::increment(unsigned symbol) {
    unsigned node = leaf_[symbol];
    while (node != 0) {
        // The farthest node toward the root with the same count, but never
        // the parent: a parent shares its child's count only while the other
        // child is a leaf never counted (the -lh2- position tree starts with
        // one), and a node cannot change places with its own ancestor.
        const unsigned parent = up_[node];
        unsigned target = node;
        while (target > 1 && count_[target - 1] == count_[node])
            --target;
        if (target == parent) ++target;
        if (target != node) {
            swap_nodes(node, target);
            node = target;
        }
        ++count_[node];
        node = up_[node];
    }
    ++count_[0];
}

void AdaptiveHuffmanTree::rebuild() {
    std::array<std::uint32_t, kMaxNodes> count;
    std::array<std::uint16_t, kMaxNodes> down;
    unsigned leaves = 0;
    for (unsigned node = nodes_; node-- > 0;) {
        if (down_[node] & kLeaf) {
            count[leaves] = (count_[node] + 1) / 2;
            down[leaves] = down_[node];
            ++leaves;
        }
    }
    build(count, down, leaves);
}

void AdaptiveHuffmanTree::add_leaf() {
    const unsigned last = nodes_ - 1;
    const unsigned old_leaf = last + 1;
    const unsigned new_leaf = last + 2;
    count_[old_leaf] = count_[last];
    down_[old_leaf] = down_[last];
    up_[old_leaf] = static_cast<std::uint16_t>(last);
    count_[new_leaf] = 0;
    down_[new_leaf] = static_cast<std::uint16_t>(kLeaf | leaves_);
    up_[new_leaf] = static_cast<std::uint16_t>(last);
    down_[last] = static_cast<std::uint16_t>(old_leaf);
    link(old_leaf);
    link(new_leaf);
    nodes_ += 2;
    ++leaves_;
}

void AdaptiveHuffmanTree::build(std::array<std::uint32_t, kMaxNodes>& count,
                                std::array<std::uint16_t, kMaxNodes>& down, unsigned leaves) {
    // Rarest first: pair the next two nodes into a parent and insert it after
    // every node whose count does not exceed its own. Here a parent's down
    // entry is the position of its first child in this rarest-first order.
    const unsigned nodes = 2 * leaves - 1;
    for (unsigned first = 0, next = leaves; next < nodes; first += 2, ++next) {
        const std::uint32_t sum = count[first] + count[first + 1];
        unsigned at = next;
        while (count[at - 1] > sum)
            --at;
        for (unsigned i = next; i > at; --i) {
            count[i] = count[i - 1];
            down[i] = down[i - 1];
        }
        count[at] = sum;
        down[at] = static_cast<std::uint16_t>(first);
    }
    // Turn the order around, root first. Of the two children, the one later in
    // the rarest-first order comes first and is selected by a 1 bit.
    leaves_ = leaves;
    nodes_ = nodes;
    for (unsigned i = 0; i < nodes; ++i) {
        const unsigned node = nodes - 1 - i;
        count_[node] = count[i];
        down_[node] = (down[i] & kLeaf) ? down[i] : static_cast<std::uint16_t>(nodes - 2 - down[i]);
    }
    up_[0] = 0;
    for (unsigned node = 0; node < nodes; ++node)
        link(node);
}

void AdaptiveHuffmanTree::swap_nodes(unsigned a, unsigned b) {
    std::swap(down_[a], down_[b]);
    link(a);
    link(b);
}

void AdaptiveHuffmanTree::link(unsigned node) {
    const std::uint16_t down = down_[node];
    if (down & kLeaf) {
        leaf_[down & ~kLeaf] = static_cast<std::uint16_t>(node);
    } else {
        up_[down] = static_cast<std::uint16_t>(node);
        up_[down + 1] = static_cast<std::uint16_t>(node);
    }
}

}  // namespace kestrow::lha
