// -pm2-: the method of PMarc 2 for MSX-DOS. LZ77 over an 8 KiB history with
// Huffman codes sent in the stream and replaced at fixed output counts.
// Literals are positions in the move-to-front list (move_to_front.h). Bits are
// read most significant first.
//
// The stream: 1 bit that is ignored, a code table, a distance table when the
// code table calls for one, then commands until the original size is reached,
// with table updates between them.
//
// Code table, symbols 0-28: 5 bits n (the symbols described are 0 .. n - 1),
// 3 bits m. For m = 0 every code is the symbol n - 1 and takes no bits (n = 0
// is bad data). Otherwise 3 bits w, then n fields of w bits f, one per symbol:
// f = 0 gives the symbol no code, any other f the code length m + f - 1 (see
// pm2_code.h). Symbols 29 and 30 have no meaning: decoding one is bad data.
// A code table calls for a distance table when n >= 10, unless n = 29 and
// m = 0 (symbol 28 alone, which needs no distance).
//
// Distance table, symbols 0 .. k - 1 (k is 5 to 8, by the schedule below):
// k lengths of 3 bits. When exactly one of them is nonzero, every code is that
// symbol and takes no bits.
//
// Updates are read after the command that brings the output count to or past
// each point:
//   1,024   a distance table of 6
//   2,048   a distance table of 7
//   4,096   1 bit, 1: a new code table; then a distance table of 8
//   8,192 and every 4,096 after that: 1 bit, 1: a new code table and a
//           distance table of 8
// Each distance table, the first one too, is there only when the code table
// in force calls for one; otherwise the last one stays.
//
// A command is one symbol s of the code table.
//   s < 8       a literal: list position base + extra bits (kLiterals)
//   8 <= s      a copy, j = s - 8. Its length is j + 2 for j <= 14, else a
//               base plus extra bits (kLongCopies). Its distance: 6 bits for
//               j = 0; 0 for j = 20; otherwise a distance-table symbol t, then
//               6 bits for t = 0, or 2^(t+5) plus t + 5 bits. The copy starts
//               distance + 1 bytes back; before the first byte lie spaces.
//
// There is no end code. Decoding stops as soon as the original size is
// reached and reads nothing more, not even an update that falls due there;
// the rest of a copy that runs past it is dropped.
//
// A command whose code resolves in the table takes at most 10 + 7 + 7 + 12 =
// 36 bits (kMaxCommandBits; longer codes go the careful way), so a refill of
// the bit buffer (kRefillBits) covers it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "lha/bit_reader.h"
#include "lha/bit_word.h"
#include "lha/method_decoders.h"
#include "lha/pm2_code.h"
#include "lha/pmarc_history.h"

namespace kestrow::lha {
namespace {

constexpr std::size_t kHistorySize = 8 * 1024;
constexpr unsigned kCodeTableBits = 10;
constexpr unsigned kCodeSymbols = 31;    // the most a code table describes
constexpr unsigned kUsableSymbols = 29;  // symbols with a meaning
constexpr unsigned kDistanceSymbols = 8;
constexpr unsigned kMaxCommandBits = kCodeTableBits + 7 + 7 + 12;
static_assert(kMaxCommandBits <= kRefillBits, "one refill covers a command");
constexpr std::uint64_t kFirstUpdate = 1024;
constexpr std::uint64_t kUpdateSpacing = 4096;  // from 4,096 on

using CodeTable = Pm2Code<kCodeTableBits, kCodeSymbols>;
using DistanceTable = Pm2Code<7, kDistanceSymbols>;  // lengths up to 7: no kLong entries

struct ExtraBits {
    unsigned bits;
    unsigned base;
};

constexpr ExtraBits kLiterals[8] = {{3, 0},  {3, 8},  {4, 16},  {5, 32},
                                    {5, 64}, {5, 96}, {6, 128}, {6, 192}};

// Copies with j = 15 to 20.
constexpr ExtraBits kLongCopies[6] = {{3, 17}, {3, 25}, {5, 33}, {6, 65}, {7, 129}, {0, 256}};

struct Command {
    bool literal;
    unsigned value;  // the list position or the copy length
    unsigned distance;
};

class Pm2Decoder {
public:
    Pm2Decoder(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out)
        : bits_(in), history_(kHistorySize, original_size, out) {}

    DecodeResult run() {
        SlidingWindow& window = history_.window;
        if (window.remaining() == 0) return {};
        bits_.read(1);  // ignored
        DecodeResult result = read_code_table();
        if (result.ok()) result = read_distance_table(5);
        if (!result.ok()) return result;
        while (window.remaining() > 0) {
            if (history_.produced() >= next_update_) {
                result = read_update();
                if (!result.ok()) return result;
                continue;
            }
            window.slide_if_full();
            fast_loop();
            if (window.remaining() == 0 || history_.produced() >= next_update_) continue;
            window.slide_if_full();
            result = careful_step();
            if (!result.ok()) return result;
        }
        window.flush();
        return {};
    }

private:
    // The update due at next_update_ (see the top of the file).
    DecodeResult read_update() {
        const std::uint64_t point = next_update_;
        next_update_ = point < kUpdateSpacing ? 2 * point : point + kUpdateSpacing;
        if (point < kUpdateSpacing) return read_distance_table(point == kFirstUpdate ? 6 : 7);
        const bool new_code = bits_.read(1);
        if (new_code) {
            const DecodeResult result = read_code_table();
            if (!result.ok()) return result;
        }
        if (new_code || point == kUpdateSpacing) return read_distance_table(8);
        return table_read(nullptr);
    }

    DecodeResult read_code_table() {
        const unsigned n = bits_.read(5);
        const unsigned m = bits_.read(3);
        if (m == 0) {
            calls_for_distances_ = n >= 10 && n != 29;
            if (n == 0) return table_read("code table without symbols");
            code_.build_single(n - 1, kUsableSymbols);
            return table_read(nullptr);
        }
        calls_for_distances_ = n >= 10;
        const unsigned w = bits_.read(3);
        std::array<std::uint8_t, kCodeSymbols> lengths{};
        for (unsigned s = 0; s < n && w > 0; ++s) {
            const unsigned f = bits_.read(w);
            lengths[s] = static_cast<std::uint8_t>(f == 0 ? 0 : m + f - 1);
        }
        return table_read(code_.build({lengths.data(), n}, kUsableSymbols));
    }

    DecodeResult read_distance_table(unsigned k) {
        if (!calls_for_distances_) return {};
        std::array<std::uint8_t, kDistanceSymbols> lengths{};
        for (unsigned t = 0; t < k; ++t)
            lengths[t] = static_cast<std::uint8_t>(bits_.read(3));
        const auto codes = std::count_if(lengths.begin(), lengths.end(), [](auto l) { return l; });
        if (codes == 1) {
            const auto only =
                std::find_if(lengths.begin(), lengths.end(), [](auto l) { return l; });
            distances_.build_single(static_cast<unsigned>(only - lengths.begin()), k);
            return table_read(nullptr);
        }
        return table_read(distances_.build({lengths.data(), k}, k));
    }

    // The result of reading a table whose fault, if any, is `fault`: a table
    // read from beyond the end of the input is the data ending early.
    DecodeResult table_read(const char* fault) const {
        if (bits_.overrun()) return {DecodeError::data_ends_early};
        if (fault) return {DecodeError::bad_data, fault};
        return {};
    }

    // Reads what follows the code of `symbol`. False when the distance code is
    // invalid, and `bits` then points at it.
    bool read_operands(unsigned symbol, BitWord& bits, Command& command) const {
        if (symbol < 8) {
            const ExtraBits& literal = kLiterals[symbol];
            command = {true, literal.base + bits.take(literal.bits), 0};
            return true;
        }
        const unsigned j = symbol - 8;
        unsigned length = j + 2;
        if (j >= 15) length = kLongCopies[j - 15].base + bits.take(kLongCopies[j - 15].bits);
        unsigned distance = 0;
        if (j == 0) {
            distance = bits.take(6);
        } else if (j < 20) {
            const std::uint16_t entry = distances_.lookup(bits.peek());
            if (entry & pm2_code::kInvalid) return false;
            bits.skip(entry & pm2_code::kLengthMask);
            const unsigned t = DistanceTable::symbol(entry);
            distance = t == 0 ? bits.take(6) : (1u << (t + 5)) + bits.take(t + 5);
        }
        command = {false, length, distance};
        return true;
    }

    // Decodes commands while the input chunk holds a whole word, the window
    // has room for the longest copy and no update falls due. A code longer
    // than the table resolves, or any invalid code, is left to careful_step().
    // The state lives in locals meanwhile, so that byte stores cannot make the
    // compiler reload it.
    void fast_loop() {
        BitBuffer bits = bits_.buffer();
        SlidingWindow& window = history_.window;
        std::uint8_t* next = window.next;
        std::uint8_t* limit = window.fast_limit();
        const std::uint64_t to_update = next_update_ - history_.produced();
        if (limit > next && static_cast<std::uint64_t>(limit - next) > to_update)
            limit = next + to_update;
        bool careful = false;
        while (!careful && next < limit && bits.word_available()) {
            bits.refill_word();
            BitWord word(bits.peek_word());
            unsigned taken = 0;  // the bits of the commands decoded
            do {
                const std::uint16_t entry = code_.lookup(word.peek());
                Command command;
                careful = entry & (pm2_code::kLong | pm2_code::kInvalid);
                if (!careful) {
                    word.skip(entry & pm2_code::kLengthMask);
                    careful = !read_operands(CodeTable::symbol(entry), word, command);
                }
                if (careful) break;
                next = command.literal ? history_.literal(next, command.value)
                                       : history_.copy(next, command.distance, command.value);
                taken = word.used();
            } while (next < limit && taken + kMaxCommandBits <= kRefillBits);
            bits.consume(taken);
        }
        bits_.buffer() = bits;
        window.next = next;
    }

    // Decodes one command with every check: near the end of an input chunk, of
    // the window run or of the member, or with a code the table does not resolve.
    DecodeResult careful_step() {
        bits_.ensure(kRefillBits);
        const std::uint16_t entry = code_.lookup(bits_.peek_word());
        if (entry & pm2_code::kInvalid) return fault_within(kCodeTableBits, "invalid code");
        unsigned symbol = CodeTable::symbol(entry);
        if (entry & pm2_code::kLong) {
            const auto decoded = code_.decode_long(bits_);
            if (!decoded) return fault_within(0, "invalid code");
            symbol = *decoded;
            bits_.ensure(kRefillBits);
        } else {
            bits_.consume(entry & pm2_code::kLengthMask);
        }
        BitWord word(bits_.peek_word());
        Command command;
        if (!read_operands(symbol, word, command))
            return fault_within(word.used() + 7, "invalid distance code");
        bits_.consume(word.used());
        if (bits_.overrun()) return {DecodeError::data_ends_early};
        if (command.literal) {
            history_.put_literal(command.value);
        } else {
            history_.put_copy(command.distance, command.value);
        }
        return {};
    }

    // A fault found in the next `bits` bits: the data ended early when the
    // input ends within them (a cut stream reads as zero bits), else bad data.
    DecodeResult fault_within(unsigned bits, const char* detail) const {
        if (bits_.ends_within(bits)) return {DecodeError::data_ends_early};
        return {DecodeError::bad_data, detail};
    }

    BitReader bits_;
    PmarcHistory history_;
    CodeTable code_;
    DistanceTable distances_;  // no codes until the first distance table
    bool calls_for_distances_ = false;
    std::uint64_t next_update_ = kFirstUpdate;
};

}  // namespace

DecodeResult decode_pm2(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return Pm2Decoder(in, original_size, out).run();
}

}  // namespace kestrow::lha
