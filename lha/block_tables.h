// The code tables of a block of the -lh4- to -lh7- and -lhx- family, which
// LHARK's -lh7- sends the same way over alphabets of its own.
//
// After the block's code count, bits most significant first:
//   the length code: the code lengths of a 19-symbol code that in turn codes
//             the symbol code lengths. 5 bits count n; n = 0 means 5 more bits
//             name the one symbol every code decodes to, taking no bits.
//             Otherwise n lengths of 3 bits each, where 7 grows by one for
//             every 1 bit that follows (up to a 0 bit); after the third
//             length, 2 bits count lengths that are zero.
//   the symbol code: 9 bits count n (n = 0: 9 more bits name the single
//             symbol), then n lengths, each a length-code symbol c: 0 is one
//             zero length, 1 is 3 + (4 bits) zeros, 2 is 20 + (9 bits) zeros,
//             any other c is the length c - 2.
//   the position code: a count of n in as many bits as the method says (0:
//             that many more bits name the single symbol), lengths as in the
//             length code without the zero count.
//
// A table of lengths that leaves part of the code space unused is accepted;
// decoding a bit pattern from the unused part is bad data. A single symbol
// outside its alphabet is bad data when a code is decoded with it (a block with
// no copies may name any position symbol).
#pragma once

#include <cstdint>
#include <span>

#include "lha/bit_reader.h"
#include "lha/decoder_interface.h"
#include "lha/static_lz.h"

namespace kestrow::lha {

// What a method's symbols mean: the table value of each symbol of the two
// alphabets (see static_lz.h; kInvalid for one that must not be decoded).
struct BlockAlphabets {
    std::span<const std::uint32_t> symbols;
    std::span<const std::uint32_t> positions;
    unsigned position_count_bits;
    // What a zero run of the symbol lengths that passes the count means: true,
    // it ends at the count; false, one that passes the alphabet is bad data.
    bool zero_runs_end_at_the_count;
};

DecodeResult read_block_tables(BitReader& bits, const BlockAlphabets& alphabets, LzTables& tables);

}  // namespace kestrow::lha
