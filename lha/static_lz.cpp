#include "lha/static_lz.h"

#include <algorithm>
#include <memory>

#include "lha/lz_loop.h"
#include "lha/sliding_window.h"

namespace kestrow::lha {
namespace {

// The value of the looked-up symbol `entry` for the code at the top of
// `word`: its base plus the extra bits after the code, which are the lowest of
// the bits the entry takes. (Position entries hold numbers, huffman::number_at().)
inline std::uint32_t symbol_value_at(std::uint64_t word, std::uint32_t entry) {
    const unsigned taken = entry & huffman::kBitsMask;
    const unsigned extra_bits = (entry >> lz::kExtraShift) & 0x1F;
    // Shifting in two steps keeps 0 bits taken defined.
    const std::uint64_t top = (word >> 1) >> (63 - taken);
    const auto extra = static_cast<std::uint32_t>(top & ((std::uint64_t{1} << extra_bits) - 1));
    return (entry >> lz::kBaseShift) + extra;
}

// The distance of the looked-up position `entry` for the code at the top of
// `word` (1 = the byte just written; the table counts from 0).
inline std::uint32_t distance_at(std::uint64_t word, std::uint32_t entry) {
    return huffman::number_at<lz::kBaseShift>(word, entry) + 1;
}

// All ones for a copy symbol's entry, zero for a literal's.
inline std::uint32_t copy_mask_of(std::uint32_t symbol) {
    return ((symbol & lz::kLiteral) >> 7) - 1;
}

// Consumes the code of the looked-up `entry` and the extra bits after it from
// `bits` (a BitReader or BitBuffer), whose buffer holds them all, and returns
// the value they give.
template <class Bits>
inline std::uint32_t take_value(Bits& bits, std::uint32_t entry) {
    const std::uint32_t value = symbol_value_at(bits.peek_word(), entry);
    bits.consume(entry & huffman::kBitsMask);
    return value;
}

// What a literal "copies" from: bytes never written, so that loading them
// never waits for a store.
alignas(32) constexpr std::uint8_t kZeros[32] = {};

// `if_set` where `mask` is all ones, `if_clear` where it is zero: arithmetic,
// not a branch the processor would have to guess.
inline const std::uint8_t* choose(std::uint32_t mask, const std::uint8_t* if_set,
                                  const std::uint8_t* if_clear) {
    const auto set = reinterpret_cast<std::uintptr_t>(if_set);
    const auto clear = reinterpret_cast<std::uintptr_t>(if_clear);
    return reinterpret_cast<const std::uint8_t*>(
        clear + ((set - clear) & static_cast<std::uintptr_t>(static_cast<std::int32_t>(mask))));
}

// LengthExtraBits: whether any copy symbol is followed by extra bits (see
// BlockReader::copy_lengths_have_extra_bits()); without them a copy symbol's
// entry gives its length and bits as they stand. Loop: which fast loop runs,
// fast_loop() or loop_with_branches() (lz_loop.h); each decoder holds only its own.
template <bool LengthExtraBits, LzLoop Loop>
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
            DecodeResult result;
            if constexpr (Loop == LzLoop::with_branches)
                result = window_.history_full() ? loop_with_branches<true>()
                                                : loop_with_branches<false>();
            else
                result = window_.history_full() ? fast_loop<true>() : fast_loop<false>();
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

    // Decodes codes while bounds computed ahead allow it: the input chunk has
    // a whole word for every code, the block the codes, and the window room
    // for the longest copy. A refill before each code leaves at least
    // kRefillBits, enough for a copy symbol and its position (at most
    // kMaxCopyCodeBits).
    //
    // Whether a code is a literal or a copy follows no pattern a processor can
    // guess, so the loop does not branch on it: every code is decoded as if it
    // were a copy symbol followed by a position code, and masks drop what a
    // literal does not use. A copy of up to 32 bytes from 16 or more back is
    // two 16-byte blocks; a literal copies 32 zero bytes and writes itself
    // over the first (length 1). Only rare cases branch: long codes, faults,
    // short distances, long copies and copies before the first byte. What
    // limits the speed then is the path from one table lookup to the next
    // (lookup, shift, lookup, shift), which the loop keeps short. The state
    // lives in locals meanwhile, so that byte stores cannot make the compiler
    // reload it.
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

        // The bounds assume the longest copy for every code, so they are
        // computed again whenever a run of codes they allowed ends.
        while (next < limit && result.ok()) {
            const std::size_t codes =
                std::min({std::size_t{left},
                          static_cast<std::size_t>(limit - next) / SlidingWindow::kMaxCodeBytes,
                          bits.refills_available()});
            if (codes == 0) break;
            // The next symbol is looked up before the refill whenever the
            // bits held cover the primary table's index (nearly always), so
            // that the refill stays off the path from one lookup to the next.
            std::uint32_t next_symbol = tables.symbols.primary(bits.peek_word());
            std::size_t n = codes;
            for (; n > 0; --n) {
                const bool index_held = bits.bits_held() >= kSymbolTableBits;
                bits.refill_word();
                const std::uint64_t word = bits.peek_word();
                std::uint32_t symbol = next_symbol;
                if (!index_held) [[unlikely]]
                    symbol = tables.symbols.primary(word);
                std::uint64_t after_symbol = word << (symbol & huffman::kBitsMask);
                std::uint32_t position = tables.positions.primary(after_symbol);
                std::uint32_t copy_mask = copy_mask_of(symbol);
                // One test for links and faults of both: the bits after a
                // literal are no position code, and rarely look like a long one.
                if ((symbol | position) & huffman::kInvalid) [[unlikely]] {
                    symbol = tables.symbols.lookup(word);
                    after_symbol = word << (symbol & huffman::kBitsMask);
                    position = tables.positions.lookup(after_symbol);
                    copy_mask = copy_mask_of(symbol);
                    if ((symbol | (position & copy_mask)) & huffman::kInvalid) {
                        result = {DecodeError::bad_data, symbol & huffman::kInvalid
                                                             ? "invalid code"
                                                             : "invalid position code"};
                        break;
                    }
                }
                // Two shifts, the first shared with the position lookup, so
                // that the next code waits on one shift after that lookup.
                bits.consume(symbol & huffman::kBitsMask);
                bits.consume(position & copy_mask & huffman::kBitsMask);
                std::uint32_t length;
                if constexpr (LengthExtraBits)
                    length = symbol_value_at(word, symbol);
                else
                    length = symbol >> lz::kBaseShift;
                length = (length & copy_mask) + (copy_mask + 1);  // 1 for a literal
                const std::uint32_t distance = distance_at(after_symbol, position) & copy_mask;
                // Distances 1-15 overlap a block with its own bytes.
                if (distance - 1 < 15 || length > 2 * 16 ||
                    (!FullHistory && distance > static_cast<std::size_t>(next - begin)))
                    [[unlikely]] {
                    if (FullHistory || distance <= static_cast<std::size_t>(next - begin)) {
                        SlidingWindow::copy_fast(next, distance, length);
                    } else {
                        window_.next = next;
                        window_.copy_exact(distance, length);
                    }
                } else {
                    // A literal writes 32 zero bytes, then itself over the
                    // first; a copy writes its byte past its end instead.
                    SlidingWindow::copy_two_blocks(next,
                                                   choose(copy_mask, next - distance, kZeros));
                    next[copy_mask & 32] = static_cast<std::uint8_t>(symbol >> lz::kBaseShift);
                }
                next += length;
                next_symbol = tables.symbols.primary(bits.peek_word());
            }
            // The codes decoded, a fault's code not counted.
            left -= static_cast<std::uint32_t>(codes - n);
        }
        bits_.buffer() = bits;
        window_.next = next;
        block_left_ = left;
        return result;
    }

    // The most bytes one step of loop_with_branches() writes: two literals and a copy.
    static constexpr std::size_t kMaxStepBytes = 2 + SlidingWindow::kMaxCodeBytes;
    // Two literal codes and a copy with its position, after one refill.
    static_assert(2 * huffman::kMaxCodeLength + kMaxCopyCodeBits <= 2 * kRefillBits);

    // The fast loop in steps that branch on each code's kind: a step is up to
    // three literals, or up to two literals and a copy, within bounds computed
    // ahead as fast_loop()'s: the input chunk has two whole words for every
    // step, the block three codes, and the window room for the longest step.
    // A refill leaves at least kRefillBits and a code takes at most
    // huffman::kMaxCodeLength, so two literals and the lookup of a third need
    // no refill in between; a copy after literals refills once more.
    template <bool FullHistory>
    DecodeResult loop_with_branches() {
        static_assert(3 * huffman::kMaxCodeLength <= kRefillBits);
        BitBuffer bits = bits_.buffer();
        std::uint8_t* next = window_.next;
        std::uint8_t* const limit = window_.fast_limit();
        std::uint8_t* const begin = window_.begin();
        const LzTables& tables = *tables_;
        std::uint32_t left = block_left_;
        DecodeResult result;

        for (;;) {
            // Steps run while more than `stop` codes are left: each has three
            // codes to take, and no more steps run than the window and the
            // input chunk allow.
            if (next >= limit || left < 3) break;
            const std::size_t steps =
                std::min(static_cast<std::size_t>(limit - next) / kMaxStepBytes,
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
                const std::uint32_t distance = distance_at(bits.peek_word(), entry);
                bits.consume(entry & huffman::kBitsMask);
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
        bits_.ensure(kRefillBits);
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
        const std::uint32_t distance = distance_at(bits_.peek_word(), entry);
        bits_.consume(entry & huffman::kBitsMask);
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

template <bool LengthExtraBits, LzLoop Loop>
DecodeResult decode_static_lz(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out,
                              std::size_t dictionary_size, const BlockReader& blocks) {
    return LzDecoder<LengthExtraBits, Loop>(in, original_size, out, dictionary_size, blocks).run();
}

template <LzLoop Loop>
DecodeResult decode_static_lz(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out,
                              std::size_t dictionary_size, const BlockReader& blocks) {
    if (blocks.copy_lengths_have_extra_bits())
        return decode_static_lz<true, Loop>(in, original_size, out, dictionary_size, blocks);
    return decode_static_lz<false, Loop>(in, original_size, out, dictionary_size, blocks);
}

}  // namespace

DecodeResult decode_static_lz(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out,
                              std::size_t dictionary_size, const BlockReader& blocks) {
    if (lz_loop_in_use() == LzLoop::with_branches)
        return decode_static_lz<LzLoop::with_branches>(in, original_size, out, dictionary_size,
                                                       blocks);
    return decode_static_lz<LzLoop::branch_free>(in, original_size, out, dictionary_size, blocks);
}

DecodeResult stream_fault(BitReader& bits, const char* detail) {
    bits.ensure(16);
    if (bits.ends_within(16)) return {DecodeError::data_ends_early};
    return {DecodeError::bad_data, detail};
}

}  // namespace kestrow::lha
