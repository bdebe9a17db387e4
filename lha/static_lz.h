// The decoding loop shared by the static Huffman LZ77 methods: the block
// family -lh4- to -lh7- and -lhx-, LHARK's -lh7-, and -lh3-.
//
// All send a series of blocks. A block header starts with 16 bits that count
// the codes in the block (0 means 65536), then gives the code lengths of two
// canonical Huffman codes: one for symbols (a literal byte, or the length of a
// copy), one for copy positions. Each code is a symbol; a copy symbol is
// followed by a position code, and either may be followed by extra bits that
// add to its value. The methods differ in how the code tables are sent and in
// what the symbols mean, so each supplies a BlockReader that fills the tables
// with the symbols' values, and this loop does the rest.
//
// Table values (see huffman_table.h):
//   bits 0-4    the number of extra bits after the code, which the table adds
//               to the code length: an entry's bits 0-5 consume both
//   bit 7       kLiteral: the symbol is a literal byte
//   bits 8-12   symbols: the number of extra bits again, to take them from
//               the input
//   bits 13-31  the base: the literal byte, the copy length, or the copy
//               distance less one (0 = the byte just written) before the
//               extra bits. The position table holds its bases as numbers
//               (huffman_table.h), which takes one addition fewer per copy.
// A copy symbol and its position take at most 52 bits (LHARK: 16 + 6 extra
// length bits + 16 + 14 extra position bits; -lhx-: 16 + 16 + 18; -lh3-:
// 16 + 8 + 16 + 6), so one refill of the bit buffer (kRefillBits) covers a
// whole copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lha/bit_reader.h"
#include "lha/decoder_interface.h"
#include "lha/huffman_table.h"

namespace kestrow::lha {

namespace lz {
inline constexpr std::uint32_t kLiteral = 0x80;
inline constexpr unsigned kExtraShift = 8;
inline constexpr unsigned kBaseShift = 13;

constexpr std::uint32_t literal_value(unsigned byte) {
    return kLiteral | (byte << kBaseShift);
}
constexpr std::uint32_t number_value(std::uint32_t base, unsigned extra_bits) {
    return (base << kBaseShift) | (extra_bits << kExtraShift) | extra_bits;
}
// A position: the copy starts `distance` + 1 + (extra bits) bytes back.
constexpr std::uint32_t position_value(std::uint32_t distance, unsigned extra_bits) {
    return (distance << kBaseShift) | extra_bits;
}
}  // namespace lz

inline constexpr unsigned kSymbolTableBits = 11;
// The most bits a copy symbol and its position take (see above).
inline constexpr unsigned kMaxCopyCodeBits = 52;
static_assert(kMaxCopyCodeBits <= kRefillBits, "one refill covers a whole copy");

struct LzTables {
    HuffmanTable<kSymbolTableBits, huffman::kMaxSymbols> symbols;
    HuffmanTable<10, 128, lz::kBaseShift> positions;
};

class BlockReader {
public:
    virtual ~BlockReader() = default;
    // Reads the rest of a block header, after its code count: fills the tables.
    virtual DecodeResult read_tables(BitReader& bits, LzTables& tables) const = 0;
    // False when no copy symbol of any block takes extra bits, which spares
    // the decoding loop from reading them.
    virtual bool copy_lengths_have_extra_bits() const { return true; }
    // True when a copy that would run past the original size ends there (and
    // the member with it); false when such a copy is bad data.
    virtual bool copies_end_at_the_original_size() const { return false; }
};

// Decodes one member with blocks from `blocks` and a history of `dictionary_size` bytes,
// with the fast loop lz_loop_in_use() names.
DecodeResult decode_static_lz(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out,
                              std::size_t dictionary_size, const BlockReader& blocks);

// The result for a fault found at the bit reader's position: the data ended
// early when the input runs out within the next 16 bits (a cut stream reads as
// zero bits, which often decode to nonsense), else bad data.
DecodeResult stream_fault(BitReader& bits, const char* detail);

}  // namespace kestrow::lha
