#include "lha/huffman_table.h"

namespace kestrow::lha::huffman {
namespace {
// Runs of symbols counted and sorted side by side (see build_table()).
constexpr unsigned kStreams = 4;

// Calls visit(stream, symbol) for the symbols 0 to `symbols` - 1 cut into
// kStreams runs of consecutive symbols, the runs walked side by side; the
// last run takes the symbols left over.
template <class Visit>
void walk_side_by_side(std::size_t symbols, Visit visit) {
    const std::size_t run = symbols / kStreams;
    for (std::size_t i = 0; i < run; ++i)
        for (unsigned stream = 0; stream < kStreams; ++stream)
            visit(stream, stream * run + i);
    for (std::size_t symbol = kStreams * run; symbol < symbols; ++symbol)
        visit(kStreams - 1, symbol);
}
}  // namespace

// Canonical codes grow with (length, symbol), so walking the symbols in that
// order writes the table front to back: the codes of up to table_bits bits
// fill the primary table from index 0 without gaps, and the longer ones
// follow, each group with the same first table_bits bits in a sub-table of
// its own. Whatever is left when the code is incomplete is kInvalid.
const char* build_table(std::span<const std::uint8_t> lengths, const std::uint32_t* values,
                        unsigned table_bits, std::uint32_t* table, unsigned number_shift) {
    if (lengths.size() > kMaxSymbols) return "too many code lengths";
    if (!lengths.empty() && *std::max_element(lengths.begin(), lengths.end()) > kMaxCodeLength)
        return "code length over 16 bits";

    // The symbols go in kStreams runs walked side by side: counting and
    // sorting each keep a counter per length in memory, and one run alone
    // would wait on its own counter's last store whenever two symbols in a row
    // have the same length (zeros, mostly).
    std::array<std::array<unsigned, kMaxCodeLength + 1>, kStreams> counts{};
    walk_side_by_side(lengths.size(), [&](unsigned stream, std::size_t symbol) {
        ++counts[stream][lengths[symbol]];
    });
    std::array<unsigned, kMaxCodeLength + 1> count{};
    for (const auto& stream_counts : counts)
        for (unsigned length = 0; length <= kMaxCodeLength; ++length)
            count[length] += stream_counts[length];

    // A code of length L covers 2^(16 - L) of the 2^16 left-aligned 16-bit numbers.
    std::uint32_t space = 0;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length)
        space += count[length] << (kMaxCodeLength - length);
    if (space > (std::uint32_t{1} << kMaxCodeLength)) return "over-subscribed code lengths";

    // The symbols sorted by length (counting sort; symbols without a code
    // first), each run's symbols of one length after the earlier runs' ones.
    std::array<unsigned, kMaxCodeLength + 2> first{};
    for (unsigned length = 0; length <= kMaxCodeLength; ++length)
        first[length + 1] = first[length] + count[length];
    std::array<std::uint16_t, kMaxSymbols> sorted;
    {
        std::array<std::array<unsigned, kMaxCodeLength + 1>, kStreams> next;
        for (unsigned length = 0; length <= kMaxCodeLength; ++length) {
            unsigned at = first[length];
            for (unsigned stream = 0; stream < kStreams; ++stream) {
                next[stream][length] = at;
                at += counts[stream][length];
            }
        }
        walk_side_by_side(lengths.size(), [&](unsigned stream, std::size_t symbol) {
            sorted[next[stream][lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
        });
    }

    // The entry of `symbol`, whose code is `code` of `length` bits.
    const auto entry_of = [&](unsigned symbol, unsigned length, std::uint32_t code) {
        const std::uint32_t value = values[symbol];
        if (number_shift == 0 || value == kInvalid) return value + length;
        // The shift drops what lies beyond 32 bits: the field counts modulo its size.
        return value + length - (code << ((value & kBitsMask) + number_shift));
    };

    const std::uint32_t primary_size = std::uint32_t{1} << table_bits;
    std::uint32_t* out = table;
    unsigned length = 1;
    for (; length <= table_bits; ++length) {
        const std::size_t copies = std::size_t{1} << (table_bits - length);
        for (unsigned i = first[length]; i < first[length + 1]; ++i)
            out = std::fill_n(
                out, copies,
                entry_of(sorted[i], length,
                         static_cast<std::uint32_t>(out - table) >> (table_bits - length)));
    }

    // Longer codes, as 16-bit numbers left-aligned: the first table_bits bits
    // pick the primary entry, which links to the sub-table the rest indexes.
    const unsigned sub_bits = kMaxCodeLength - table_bits;
    const std::uint32_t sub_mask = (std::uint32_t{1} << sub_bits) - 1;
    std::uint32_t code = static_cast<std::uint32_t>(out - table) << sub_bits;
    std::uint32_t next_sub = primary_size;
    std::uint32_t* sub = nullptr;
    for (; length <= kMaxCodeLength; ++length) {
        const std::uint32_t step = std::uint32_t{1} << (kMaxCodeLength - length);
        for (unsigned i = first[length]; i < first[length + 1]; ++i, code += step) {
            if ((code & sub_mask) == 0) {  // the first code under a new primary entry
                sub = table + next_sub;
                std::fill_n(sub, sub_mask + 1, kInvalid);
                *out++ = (next_sub << kLinkShift) | kInvalid;
                next_sub += sub_mask + 1;
            }
            std::fill_n(sub + (code & sub_mask), step,
                        entry_of(sorted[i], length, code >> (kMaxCodeLength - length)));
        }
    }

    // Unassigned bits (an incomplete code) decode to kInvalid; a decoder that
    // meets one reports the data as bad.
    std::fill(out, table + primary_size, kInvalid);
    return nullptr;
}

}  // namespace kestrow::lha::huffman
