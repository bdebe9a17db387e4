#include "lha/huffman_table.h"

namespace kestrow::lha::huffman {

const char* build_table(std::span<const std::uint8_t> lengths, const std::uint32_t* values,
                        unsigned table_bits, std::uint32_t* table) {
    std::array<unsigned, kMaxCodeLength + 1> count{};
    for (std::uint8_t length : lengths) {
        if (length > kMaxCodeLength) return "code length over 16 bits";
        ++count[length];
    }

    // Codes are assigned as 16-bit numbers, left-aligned: a code of length L
    // covers 2^(16 - L) of the 2^16 numbers. next[L] is the next free one.
    std::array<std::uint32_t, kMaxCodeLength + 1> next{};
    std::uint32_t code = 0;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
        next[length] = code;
        code += count[length] << (kMaxCodeLength - length);
    }
    if (code > (std::uint32_t{1} << kMaxCodeLength)) return "over-subscribed code lengths";

    // Unassigned bits (an incomplete code) decode to kInvalid; a decoder that
    // meets one reports the data as bad.
    const std::uint32_t primary_size = std::uint32_t{1} << table_bits;
    const unsigned sub_bits = kMaxCodeLength - table_bits;
    std::fill_n(table, primary_size, kInvalid);
    std::uint32_t next_sub = primary_size;

    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const unsigned length = lengths[symbol];
        if (length == 0) continue;
        const std::uint32_t left_aligned = next[length];
        next[length] += std::uint32_t{1} << (kMaxCodeLength - length);
        const std::uint32_t entry = values[symbol] | length;

        if (length <= table_bits) {
            std::fill_n(table + (left_aligned >> sub_bits),
                        std::uint32_t{1} << (table_bits - length), entry);
            continue;
        }
        std::uint32_t& link = table[left_aligned >> sub_bits];
        if (!(link & kLink)) {
            std::fill_n(table + next_sub, std::uint32_t{1} << sub_bits, kInvalid);
            link = (next_sub << 8) | kLink;
            next_sub += std::uint32_t{1} << sub_bits;
        }
        std::uint32_t* sub = table + (link >> 8);
        std::fill_n(sub + (left_aligned & ((std::uint32_t{1} << sub_bits) - 1)),
                    std::uint32_t{1} << (kMaxCodeLength - length), entry);
    }
    return nullptr;
}

}  // namespace kestrow::lha::huffman
