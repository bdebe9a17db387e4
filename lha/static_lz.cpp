#include "lha/static_lz.h"

#include <algorithm>
#include <memory>

#include "lha/sliding_window.h"

namespace kestrow::lha {
namespace {

// Consumes the code of the looked-up `entry` and the extra bits after it from
// `bits`, whose buffer holds them all, and returns the value they give. One
// shift consumes both, so the next lookup waits on that shift only; the extra
// bits are the lowest of the bits consumed.
template <class Bits>
inline std::uint32_t take_value(Bits& bits, std::uint32_t entry) {
    const std::uint64_t word = bits.peek_word();
    const unsigned taken = entry & huffman::kBitsMask;
    bits.consume(taken);
    const unsigned extra_bits = (entry >> lz::kExtraShift) & 0x1F;
    // Shifting in two steps keeps 0 bits taken defined.
    const std::uint64_t top = (word >> 1) >> (63 - taken);
    const auto extra = static_cast<std::uint32_t>(top & ((std::uint64_t{1} << extra_bits) - 1));
    return (entry >> lz::kBaseShift) + extra;
}

// LengthExtraBits: whether any copy symbol is followed by extra bits (see
// BlockReader::copy_lengths_have_extra_bits()); without them a copy symbol's
// entry gives its length and bits as they stand.
template <bool LengthExtraBits>
class LzDecoder {
public:
    LzDecoder(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out,
              std::size_t dictionary_size, const BlockReader& blocks)
        : bits_(in),
          window_(dictionary_size, original_size, out),
          tables_(std::make_unique_for_overwrite<LzTables>()),
          blocks_(blocks) {}

    DecodeResult run() {
        while (window_.remaining() > 0) {
            if (block_left_ == 0) {
                DecodeResult result = read_block_header();
                if (!result.ok()) return result;
                if (bits_.overrun()) return {DecodeError::data_ends_early};
            }
            window_.slide_if_full();
            DecodeResult result = window_.history_full() ? fast_loop<true>() : fast_loop<false>();
            if (!result.ok()) return result;
            if (block_left_ == 0 || window_.remaining() == 0) continue;
            window_.slide_if_full();
            result = careful_step();
            if (!result.ok()) return result;
        }
        window_.flush();
        return {};
    }

private:
    DecodeResult read_block_header() {
        block_left_ = bits_.read(16);
        if (block_left_ == 0) block_left_ = 0x10000;
        return blocks_.read_tables(bits_, *tables_);
    }

    // Decodes codes in steps while bounds computed ahead allow it: the input
    // chunk has two whole words for every step, the block three codes, and the
    // window room for the longest step. A step is up to three literals, or up
    // to two literals and a copy. A refill leaves at least 56 bits, and a code
    // takes at most 16, so two literals and the lookup of a third code need no
    // refill in between; a copy after literals refills once more (a copy with
    // its position takes at most 52 bits). The state lives in locals meanwhile,
    // so that byte stores cannot make the compiler reload it.
    //
    // FullHistory: the window holds a whole dictionary behind the write
    // position (true once its history has moved), so no copy reaches before
    // the first byte.
    template <bool FullHistory>
    DecodeResult fast_loop() {
        BitBuffer bits = bits_.buffer();
        std::uint8_t* next = window_.next;
        std::uint8_t* const limit = window_.fast_limit();
        std::uint8_t* const begin = window_.begin();
        const LzTables& tables = *tables_;
        std::uint32_t left = block_left_;
        DecodeResult result;

        for (;;) {
            // A step decodes one to three codes, refills at most twice and
            // writes at most kMaxStep bytes. Steps run while more than `stop`
            // codes are left: each has three codes to take, and no more steps
            // run than the window and the input chunk allow.
            if (next >= limit || left < 3) break;
            const std::size_t steps =
                std::min(static_cast<std::size_t>(limit - next) / SlidingWindow::kMaxStep,
                         bits.refills_available() / 2);
            if (steps == 0) break;
            const std::uint32_t stop =
                left - static_cast<std::uint32_t>(std::min<std::size_t>(steps, left - 2));
            bits.refill_word();
            std::uint32_t entry = tables.symbols.lookup(bits.peek_word());
            for (;;) {
                // `entry` is the table entry of the code at the top of the bit buffer.
                if (entry & lz::kLiteral) {
                    *next++ = static_cast<std::uint8_t>(entry >> lz::kBaseShift);
                    bits.consume(entry & huffman::kBitsMask);
                    entry = tables.symbols.lookup(bits.peek_word());
                    if (entry & lz::kLiteral) {
                        *next++ = static_cast<std::uint8_t>(entry >> lz::kBaseShift);
                        bits.consume(entry & huffman::kBitsMask);
                        entry = tables.symbols.lookup(bits.peek_word());
                        if (entry & lz::kLiteral) {
                            *next++ = static_cast<std::uint8_t>(entry >> lz::kBaseShift);
                            bits.consume(entry & huffman::kBitsMask);
                            left -= 3;
                            if (left <= stop) break;
                            bits.refill_word();
                            entry = tables.symbols.lookup(bits.peek_word());
                            continue;
                        }
                        --left;
                    }
                    --left;
                    bits.refill_word();
                }
                // A copy. An invalid entry has the value 0 and no extra bits,
                // and takes bits the buffer holds, so both codes are looked up
                // before either is judged.
                const std::uint32_t symbol_entry = entry;
                std::uint32_t length;
                if constexpr (LengthExtraBits) {
                    length = take_value(bits, entry);
                } else {
                    bits.consume(entry & huffman::kBitsMask);
                    length = entry >> lz::kBaseShift;
                }
                entry = tables.positions.lookup(bits.peek_word());
                if ((symbol_entry | entry) & huffman::kInvalid) [[unlikely]] {
                    result = {DecodeError::bad_data, symbol_entry & huffman::kInvalid
                                                         ? "invalid code"
                                                         : "invalid position code"};
                    break;
                }
                const std::uint32_t distance = take_value(bits, entry);
                --left;
                std::uint8_t* const copy = next;
                next += length;
                const bool more = left > stop;
                if (more) {
                    // Look the next code up before copying, so the two overlap.
                    bits.refill_word();
                    entry = tables.symbols.lookup(bits.peek_word());
                }
                if (FullHistory || distance <= static_cast<std::size_t>(copy - begin)) [[likely]] {
                    SlidingWindow::copy_fast(copy, distance, length);
                } else {
                    window_.next = copy;
                    window_.copy_exact(distance, length);
                }
                if (!more) break;
            }
            if (!result.ok()) break;
        }
        bits_.buffer() = bits;
        window_.next = next;
        block_left_ = left;
        return result;
    }

    // Decodes one code with every check: near the end of an input chunk, of the
    // window run or of the member.
    DecodeResult careful_step() {
        bits_.ensure(56);
        std::uint32_t entry = tables_->symbols.lookup(bits_.peek_word());
        if (entry & huffman::kInvalid) return stream_fault(bits_, "invalid code");
        --block_left_;
        const std::uint32_t symbol = take_value(bits_, entry);
        if (entry & lz::kLiteral) {
            if (bits_.overrun()) return {DecodeError::data_ends_early};
            *window_.next++ = static_cast<std::uint8_t>(symbol);
            return {};
        }
        entry = tables_->positions.lookup(bits_.peek_word());
        if (entry & huffman::kInvalid) return stream_fault(bits_, "invalid position code");
        const std::uint32_t distance = take_value(bits_, entry);
        if (bits_.overrun()) return {DecodeError::data_ends_early};
        std::uint32_t length = symbol;
        if (length > window_.remaining()) {
            if (!blocks_.copies_end_at_the_original_size())
                return {DecodeError::bad_data, "copy runs past the original size"};
            length = static_cast<std::uint32_t>(window_.remaining());
        }
        window_.copy_exact(distance, length);
        return {};
    }

    BitReader bits_;
    SlidingWindow window_;
    std::unique_ptr<LzTables> tables_;
    const BlockReader& blocks_;
    std::uint32_t block_left_ = 0;
};

template <bool LengthExtraBits>
DecodeResult decode_static_lz(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out,
                              std::size_t dictionary_size, const BlockReader& blocks) {
    return LzDecoder<LengthExtraBits>(in, original_size, out, dictionary_size, blocks).run();
}

}  // namespace

DecodeResult decode_static_lz(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out,
                              std::size_t dictionary_size, const BlockReader& blocks) {
    if (blocks.copy_lengths_have_extra_bits())
        return decode_static_lz<true>(in, original_size, out, dictionary_size, blocks);
    return decode_static_lz<false>(in, original_size, out, dictionary_size, blocks);
}

DecodeResult stream_fault(BitReader& bits, const char* detail) {
    bits.ensure(16);
    if (bits.ends_within(16)) return {DecodeError::data_ends_early};
    return {DecodeError::bad_data, detail};
}

}  // namespace kestrow::lha
