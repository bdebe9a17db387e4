// Helpers for the tests of the static Huffman methods: the checks of a real
// member, and for hand-built streams a bit writer, codes given by their
// lengths, block headers of the -lh4- .. -lhx- family (and of LHARK's -lh7-,
// which sends them alike), and the check of a stream's result in several
// chunkings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "lha/decoder_interface.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/member_input.h"

namespace kestrow::lha::testing {

class BlockMemberTest : public RealMemberTest {
protected:
    // Cut points or byte positions spread over the data: its ends and about
    // 80 in between.
    std::vector<std::size_t> positions() const { return spread_positions(3, 80); }

    // Chunks of 1 to 9 bytes keep the decoder on its careful path and cross
    // every kind of chunk boundary inside codes and block headers.
    void expect_sound_however_chunked() const;

    // A byte at positions() changed in a few ways makes the decoder fail or
    // miss the CRC. Not judged: the first two bytes, the code count of the
    // first block (a single-block member still decodes in full when the count
    // grows), and the last byte, whose low bits may be padding.
    void expect_damage_noticed() const;
};

// Writes bits most significant first, as the methods read them.
class BitWriter {
public:
    // Writes the low `n` (at most 32) bits of `value`.
    BitWriter& put(std::uint32_t value, unsigned n);

    // Fills the last byte with `bit`.
    BitWriter& fill_byte(unsigned bit);

    // The bits written, the last byte filled with zero bits.
    Bytes bytes() const;

private:
    Bytes bytes_;
    unsigned partial_ = 0;
    unsigned bits_ = 0;
};

// A code given by its lengths, for writing symbols: canonical assignment,
// shorter codes first, in symbol order within one length.
class Code {
public:
    using Lengths = std::vector<std::pair<unsigned, unsigned>>;  // (symbol, code length)
    Code(unsigned symbols, const Lengths& symbol_lengths);

    const std::vector<unsigned>& lengths() const { return lengths_; }
    void write(BitWriter& w, unsigned symbol) const { w.put(codes_[symbol], lengths_[symbol]); }

private:
    std::vector<unsigned> lengths_;
    std::vector<unsigned> codes_;
};

// Block headers of the -lh4- .. -lhx- family. The symbol code lengths go
// through a length code that gives each of its 19 symbols 5 bits (an
// incomplete code, which the format allows), so length-code symbol c is
// written as the 5-bit number c.
struct FamilyHeader {
    unsigned codes;
    const Code* symbols;  // nullptr: the single symbol `single_symbol`
    unsigned single_symbol = 0;
    const Code* positions;  // nullptr: the single position `single_position`
    unsigned single_position = 0;
    unsigned position_bits = 4;

    void write(BitWriter& w) const;
    // The code count and the length code above: what comes before the symbol code.
    static void write_start(BitWriter& w, unsigned codes);
};

struct Stream {
    const char* what;
    DecodeFunction decode;
    Bytes data;
    std::uint64_t original_size;
    DecodeError error;
    std::string expect;  // the decoded text, or the detail of bad_data
};

// Input the decoder never needs: a fault before it is bad data, not a cut stream.
Bytes with_tail(BitWriter& w);

// Decodes the stream handed out in chunks of several sizes: it gives the
// expected error, or the expected text.
void expect_stream(const Stream& s);

}  // namespace kestrow::lha::testing
