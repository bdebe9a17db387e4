// The decoding loop shared by the static Huffman LZ77 methods: the block
// family -lh4- to -lh7- and -lhx-, and -lh3-.
//
// Both send a series of blocks. A block header gives the number of codes in
// the block and the code lengths of two canonical Huffman codes: one for
// symbols (a literal byte, or the length of a copy), one for copy positions.
// Each code is a symbol; a copy symbol is followed by a position code, and
// either may be followed by extra bits that add to its value. The methods
// differ only in how a block header is sent, so each supplies a BlockReader
// that fills the tables, and this loop does the rest.
//
// Table values (bits 7-31 of an entry, see huffman_table.h):
//   bit 7       kLiteral: the symbol is a literal byte
//   bits 8-12   the number of extra bits after the code
//   bits 13-31  the base: the literal byte, the copy length, or the copy
//               distance (1 = the byte just written) before the extra bits
// A copy symbol and its position take at most 50 bits (16 + 16 + 18 extra
// position bits for -lhx-; -lh3- has 8 extra length bits but only 6 extra
// position bits), so one refill of the 56-bit buffer covers a whole copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bit_reader.h"
#include "decoder.h"
#include "huffman_table.h"

namespace kestrow::lha {

namespace lz {
inline constexpr std::uint32_t kLiteral = 0x80;
inline constexpr unsigned kExtraShift = 8;
inline constexpr unsigned kBaseShift = 13;

constexpr std::uint32_t literal_value(unsigned byte) {
    return kLiteral | (byte << kBaseShift);
}
constexpr std::uint32_t number_value(std::uint32_t base, unsigned extra_bits) {
    return (base << kBaseShift) | (extra_bits << kExtraShift);
}
}  // namespace lz

struct LzTables {
    HuffmanTable<11, 510> symbols;
    HuffmanTable<10, 128> positions;
};

class BlockReader {
public:
    virtual ~BlockReader() = default;
    // Reads a block header: fills the tables and sets `codes`, the number of
    // codes in the block (at least 1).
    virtual DecodeResult read_block(BitReader& bits, LzTables& tables,
                                    std::uint32_t& codes) const = 0;
    // False when no copy symbol of any block takes extra bits, which spares
    // the decoding loop from reading them.
    virtual bool copy_lengths_have_extra_bits() const { return true; }
};

// Decodes one member with blocks from `blocks` and a history of `dictionary_size` bytes.
DecodeResult decode_lz_blocks(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out,
                              std::size_t dictionary_size, const BlockReader& blocks);

// The result for a fault found at the bit reader's position: the data ended
// early when the input runs out within the next 16 bits (a cut stream reads as
// zero bits, which often decode to nonsense), else bad data.
DecodeResult stream_fault(BitReader& bits, const char* detail);

}  // namespace kestrow::lha
