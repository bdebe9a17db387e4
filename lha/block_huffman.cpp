// -lh4-, -lh5-, -lh6-, -lh7- and -lhx-: LZ77 with static Huffman codes sent
// block by block. The methods differ in the dictionary size and in NP, the
// number of position codes (PBIT bits give a table count):
//
//   -lh4-  4 KiB  NP 14  PBIT 4      -lh7-   64 KiB  NP 17  PBIT 5
//   -lh5-  8 KiB  NP 14  PBIT 4      -lhx-  512 KiB  NP 20  PBIT 5
//   -lh6- 32 KiB  NP 16  PBIT 5
//
// A block header, bits most significant first:
//   16 bits   the number of codes in the block (0 is read as 65536: the count
//             is decremented before it is tested, so 0 wraps around)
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
//   the position code: PBIT bits count n (0: PBIT more bits name the single
//             symbol), lengths as in the length code without the zero count.
// Then the codes. Symbols 0-255 are literal bytes; a symbol c of 256-509
// copies c - 253 bytes (3-256). A copy's position code p gives the distance:
// p for p < 2, else 2^(p-1) plus p - 1 further bits; the copy starts
// distance + 1 bytes back. The dictionary size bounds that: -lh4- has the
// position codes of -lh5- but only half its history, so the top code (13) is
// invalid there.
//
// A table of lengths that leaves part of the code space unused is accepted;
// decoding a bit pattern from the unused part is bad data. A single symbol
// named by a count of 0 that lies outside its table is bad data when a code
// is decoded with it (a block with no copies may name any position symbol).
#include <array>

#include "decoders.h"
#include "lz_huffman.h"

namespace kestrow::lha {
namespace {

constexpr unsigned kSymbolCount = 510;
constexpr unsigned kLengthCodeCount = 19;
constexpr unsigned kMaxPositionCount = 20;
constexpr unsigned kLengthTableBits = 8;

using LengthCodeTable = HuffmanTable<kLengthTableBits, kLengthCodeCount>;

constexpr std::array<std::uint32_t, kSymbolCount> kSymbolValues = [] {
    std::array<std::uint32_t, kSymbolCount> values{};
    for (unsigned c = 0; c < kSymbolCount; ++c)
        values[c] = c < 256 ? lz::literal_value(c) : lz::number_value(c - 253, 0);
    return values;
}();

constexpr std::array<std::uint32_t, kLengthCodeCount> kLengthCodeValues = [] {
    std::array<std::uint32_t, kLengthCodeCount> values{};
    for (unsigned c = 0; c < kLengthCodeCount; ++c)
        values[c] = lz::number_value(c, 0);
    return values;
}();

// Reads the lengths of the length code or the position code (see above) and
// builds `table`; `values` has `table_size` entries.
template <class Table>
DecodeResult read_short_code(BitReader& bits, unsigned count_bits, unsigned table_size,
                             bool zero_count_after_third, const std::uint32_t* values,
                             Table& table) {
    const unsigned count = bits.read(count_bits);
    if (count == 0) {
        const unsigned symbol = bits.read(count_bits);
        table.build_single(symbol < table_size ? values[symbol] : huffman::kInvalid);
        return {};
    }
    if (count > table_size) return stream_fault(bits, "code-length count larger than its table");

    std::array<std::uint8_t, kMaxPositionCount> lengths{};
    unsigned i = 0;
    while (i < count) {
        unsigned length = bits.read(3);
        if (length == 7) {
            while (bits.read(1)) {
                if (++length > huffman::kMaxCodeLength)
                    return stream_fault(bits, "code length over 16 bits");
            }
        }
        lengths[i++] = static_cast<std::uint8_t>(length);
        if (zero_count_after_third && i == 3) i += bits.read(2);  // those lengths stay 0
    }
    if (const char* fault = table.build({lengths.data(), table_size}, values))
        return stream_fault(bits, fault);
    return {};
}

template <class Table>
DecodeResult read_symbol_code(BitReader& bits, const LengthCodeTable& length_code, Table& table) {
    const unsigned count = bits.read(9);
    if (count == 0) {
        const unsigned symbol = bits.read(9);
        table.build_single(symbol < kSymbolCount ? kSymbolValues[symbol] : huffman::kInvalid);
        return {};
    }
    if (count > kSymbolCount) return stream_fault(bits, "code-length count larger than its table");

    std::array<std::uint8_t, kSymbolCount> lengths{};
    unsigned i = 0;
    while (i < count) {
        bits.ensure(huffman::kMaxCodeLength);
        const std::uint32_t entry = length_code.lookup(bits.peek_word());
        if (entry & huffman::kInvalid) return stream_fault(bits, "invalid code-length code");
        bits.consume(entry & huffman::kLengthMask);
        const unsigned c = entry >> lz::kBaseShift;
        if (c > 2) {
            lengths[i++] = static_cast<std::uint8_t>(c - 2);
            continue;
        }
        const unsigned zeros = c == 0 ? 1 : c == 1 ? bits.read(4) + 3 : bits.read(9) + 20;
        if (zeros > kSymbolCount - i)
            return stream_fault(bits, "zero run past the end of its table");
        i += zeros;  // those lengths stay 0
    }
    if (const char* fault = table.build(lengths, kSymbolValues.data()))
        return stream_fault(bits, fault);
    return {};
}

class FamilyBlockReader final : public BlockReader {
public:
    FamilyBlockReader(unsigned position_count, unsigned position_count_bits,
                      std::size_t dictionary_size)
        : position_count_(position_count), position_count_bits_(position_count_bits) {
        for (unsigned p = 0; p < position_count; ++p) {
            const unsigned extra_bits = p < 2 ? 0 : p - 1;
            const std::uint32_t distance = p < 2 ? p : std::uint32_t{1} << (p - 1);
            // The farthest copy of code p starts 2^p bytes back.
            const bool fits = p < 2 || (std::size_t{1} << p) <= dictionary_size;
            position_values_[p] =
                fits ? lz::number_value(distance + 1, extra_bits) : huffman::kInvalid;
        }
    }

    DecodeResult read_block(BitReader& bits, LzTables& tables,
                            std::uint32_t& codes) const override {
        codes = bits.read(16);
        if (codes == 0) codes = 0x10000;
        LengthCodeTable length_code;
        DecodeResult result =
            read_short_code(bits, 5, kLengthCodeCount, true, kLengthCodeValues.data(), length_code);
        if (result.ok()) result = read_symbol_code(bits, length_code, tables.symbols);
        if (result.ok())
            result = read_short_code(bits, position_count_bits_, position_count_, false,
                                     position_values_.data(), tables.positions);
        return result;
    }

    bool copy_lengths_have_extra_bits() const override { return false; }

private:
    unsigned position_count_;
    unsigned position_count_bits_;
    std::array<std::uint32_t, kMaxPositionCount> position_values_{};
};

struct Method {
    FamilyBlockReader blocks;
    std::size_t dictionary_size;

    Method(unsigned position_count, unsigned position_count_bits, std::size_t dictionary_size)
        : blocks(position_count, position_count_bits, dictionary_size),
          dictionary_size(dictionary_size) {}

    DecodeResult decode(CompressedInput& in, std::uint64_t original_size,
                        DecodedOutput& out) const {
        return decode_lz_blocks(in, original_size, out, dictionary_size, blocks);
    }
};

const Method kLh4(14, 4, 4 * 1024);
const Method kLh5(14, 4, 8 * 1024);
const Method kLh6(16, 5, 32 * 1024);
const Method kLh7(17, 5, 64 * 1024);
const Method kLhx(20, 5, 512 * 1024);

}  // namespace

DecodeResult decode_lh4(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLh4.decode(in, original_size, out);
}
DecodeResult decode_lh5(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLh5.decode(in, original_size, out);
}
DecodeResult decode_lh6(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLh6.decode(in, original_size, out);
}
DecodeResult decode_lh7(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLh7.decode(in, original_size, out);
}
DecodeResult decode_lhx(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return kLhx.decode(in, original_size, out);
}

}  // namespace kestrow::lha
