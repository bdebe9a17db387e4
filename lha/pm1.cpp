// -pm1-: the method of PMarc for CP/M. LZ77 over a 16 KiB history with fixed
// prefix codes; no table is ever sent. Literals are positions in the
// move-to-front list (move_to_front.h). Bits are read most significant first.
//
// The stream opens with 5 bits T, which pick one of 32 codes for the literal
// class (kLiteralClassCodes). Then commands follow until the original size is
// reached:
//   0  a copy;
//   1  a literal run: its length R (1-216), R literals, and then, unless R is
//      216, a copy at once, with no command bit in front of it.
// Run lengths: 2 bits v < 3 give v + 1; after 11, 3 bits v < 7 give v + 4;
// after 11 111, 4 bits v < 14 give v + 11; after 11 111 1110, 6 bits v give
// v + 25; after 11 111 1111, 7 bits v give v + 89.
// A literal is a class c in code T, then 4, 4, 5, 6, 6 or 6 bits v (class 0
// to 5): the list position is 0, 16, 32, 64, 128 or 192 plus v.
// A copy is a class k (0-5) in a code that grows with pos, the number of bytes
// output so far (kCopyClasses); then, for k >= 2, a length (classes 0 and 1
// copy 2 bytes); then the distance, a base and n further bits, where n grows
// with pos for classes 3 to 5 (kDistances). The copy starts distance + 1 bytes
// back and must not reach before the first byte. Copy lengths: 2 bits v < 3
// give v + 3; after 11, 3 bits v < 5 give v + 6; after 11 101, 2 bits give
// v + 11; after 11 110, 3 bits give v + 15; after 11 111, 6 bits v < 62 give
// v + 23; after 11 111 111110, 5 bits give v + 85; after 11 111 111111,
// 7 bits give v + 117.
//
// There is no end code. Decoding stops as soon as the original size is
// reached and reads nothing more, not even the copy after a run that
// completes the output; the rest of a copy that runs past it is dropped.
//
// One step (a literal; a run length with its command bit; or a copy, with its
// command bit) takes at most 1 + 3 + 18 + 13 = 35 bits (kMaxStepBits), so a
// refill of the bit buffer (kRefillBits) covers it.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "lha/bit_reader.h"
#include "lha/bit_word.h"
#include "lha/method_decoders.h"
#include "lha/pmarc_history.h"
#include "lha/prefix_code.h"

namespace kestrow::lha {
namespace {

constexpr std::size_t kHistorySize = 16 * 1024;
constexpr unsigned kMaxStepBits = 1 + 3 + 18 + 13;
constexpr unsigned kMaxLiteralBits = 11;
static_assert(kMaxLiteralBits <= kMaxStepBits && kMaxStepBits <= kRefillBits,
              "one refill covers any step");
constexpr unsigned kLongestRun = 216;

// The literal class codes, one row per T, classes 0-5 left to right, as bit
// strings read left to right; nullptr: the class cannot occur with that code.
constexpr const char* kLiteralClassCodes[32][6] = {
    {"0000", "0001", "001", "01", "10", "11"},
    {"000", "001", "010", "10", "11", "011"},
    {"000", "001", "01", "10", "110", "111"},
    {"00", "010", "011", "10", "110", "111"},
    {"00", "010", "10", "011", "110", "111"},
    {"00", "010", "10", "11", "0110", "0111"},
    {"00", "01", "100", "101", "110", "111"},
    {"00", "01", "100", "11", "1010", "1011"},
    {"00", "01", "10", "110", "1110", "1111"},
    {"0", "1000", "101", "110", "111", "1001"},
    {"0", "1000", "101", "11", "10010", "10011"},
    {"0", "1000", "1001", "101", "110", "111"},
    {"0", "100", "1010", "110", "111", "1011"},
    {"0", "100", "101", "110", "1110", "1111"},
    {"0", "100", "11", "1010", "10110", "10111"},
    {"0", "10", "1100", "1101", "1110", "1111"},
    {"0", "10", "110", "1110", "11110", "11111"},
    // Classes 0 and 1 cannot be coded, and classes 3 and 4 have two code words
    // each ('|' between them). PMarc writes and reads the code so, evidently
    // by mistake (000 001 01 10 11 was meant), and real members depend on it.
    {nullptr, nullptr, "01", "000|10", "001|11", nullptr},
    {"00", "010", "10", "11", "011", nullptr},
    {"00", "01", "10", "110", "111", nullptr},
    {"0", "1000", "101", "11", "1001", nullptr},
    {"0", "100", "101", "110", "111", nullptr},
    {"0", "100", "11", "1010", "1011", nullptr},
    {"0", "10", "110", "1110", "1111", nullptr},
    {"000", "001", "01", "1", nullptr, nullptr},
    {"00", "010", "1", "011", nullptr, nullptr},
    {"00", "01", "10", "11", nullptr, nullptr},
    {"0", "100", "11", "101", nullptr, nullptr},
    {"0", "10", "110", "111", nullptr, nullptr},
    {"0", "10", "11", nullptr, nullptr, nullptr},
    {"0", "1", nullptr, nullptr, nullptr, nullptr},
    {"", nullptr, nullptr, nullptr, nullptr, nullptr},  // no bits: always class 0
};

struct LiteralClass {
    unsigned extra_bits;
    unsigned base;  // the first list position of the class
};

constexpr LiteralClass kLiteralClasses[6] = {{4, 0}, {4, 16}, {5, 32}, {6, 64}, {6, 128}, {6, 192}};

// A literal (class code word and its extra bits, at most 5 + 6 bits) gives its
// list position in one lookup.
using LiteralTable = PrefixTable<kMaxLiteralBits>;

constexpr LiteralTable literal_table(unsigned t) {
    LiteralTable table;
    for (unsigned c = 0; c < 6; ++c) {
        if (kLiteralClassCodes[t][c])
            table.add(kLiteralClassCodes[t][c], kLiteralClasses[c].extra_bits,
                      kLiteralClasses[c].base);
    }
    return table;
}

constexpr bool every_literal_code_complete() {
    for (unsigned t = 0; t < 32; ++t)
        if (!literal_table(t).complete()) return false;
    return true;
}
static_assert(every_literal_code_complete(), "a literal class code leaves bit strings unused");

// Run lengths resolve in one lookup up to 24; longer ones read 6 or 7 more bits.
constexpr PrefixTable<9> kRunLengths = [] {
    PrefixTable<9> table;
    for (unsigned v = 0; v < 3; ++v)
        table.add(v, 2, 0, v + 1);
    for (unsigned v = 0; v < 7; ++v)
        table.add(0b11'000 | v, 5, 0, v + 4);
    for (unsigned v = 0; v < 14; ++v)
        table.add(0b11'111'0000 | v, 9, 0, v + 11);
    table.add(0b11'111'1110, 9, 6, 25);
    table.add(0b11'111'1111, 9, 7, 89);
    return table;
}();
static_assert(kRunLengths.complete());

// Copy lengths resolve in one lookup up to 84; longer ones read 5 or 7 more bits.
constexpr PrefixTable<11> kCopyLengths = [] {
    PrefixTable<11> table;
    for (unsigned v = 0; v < 3; ++v)
        table.add(v, 2, 0, v + 3);
    for (unsigned v = 0; v < 5; ++v)
        table.add(0b11'000 | v, 5, 0, v + 6);
    table.add(0b11'101, 5, 2, 11);
    table.add(0b11'110, 5, 3, 15);
    for (unsigned v = 0; v < 62; ++v)
        table.add(0b11'111'000000 | v, 11, 0, v + 23);
    table.add(0b11'111'111110, 11, 5, 85);
    table.add(0b11'111'111111, 11, 7, 117);
    return table;
}();
static_assert(kCopyLengths.complete());

// The copy class codes: more classes, with longer distances, as pos grows.
struct CopyClassCode {
    std::uint64_t from_pos;
    PrefixTable<3> table;
};

constexpr CopyClassCode copy_class_code(std::uint64_t from_pos,
                                        std::initializer_list<const char*> words) {
    CopyClassCode code{from_pos, {}};
    unsigned k = 0;
    for (const char* word : words) {
        if (*word) code.table.add(word, 0, k);
        ++k;
    }
    return code;
}

// Code words of classes 0-5, "" where a class cannot occur yet.
constexpr CopyClassCode kCopyClasses[4] = {
    copy_class_code(0, {"0", "", "1", "", "", ""}),
    copy_class_code(64, {"00", "01", "11", "10", "", ""}),
    copy_class_code(576, {"000", "001", "11", "10", "01", ""}),
    copy_class_code(2624, {"000", "001", "111", "10", "01", "110"}),
};
static_assert(std::all_of(std::begin(kCopyClasses), std::end(kCopyClasses),
                          [](const CopyClassCode& c) { return c.table.complete(); }));

// A copy's distance: base plus n bits, n as many as pos - base needs, but at
// least min_bits and at most max_bits. (Class 4, for example, sends 8 bits
// while pos < 832, 9 while pos < 1088, 10 while pos < 1600, then 11.)
struct Distance {
    unsigned base;
    unsigned min_bits;
    unsigned max_bits;
};

constexpr Distance kDistances[6] = {
    {0, 6, 6}, {64, 8, 8}, {0, 6, 6}, {64, 8, 9}, {576, 8, 11}, {2624, 8, 13},
};

// One step of the stream (see the top of the file).
struct Step {
    enum Kind { literal, run, copy } kind;
    unsigned value;  // the list position, the run length or the copy length
    unsigned distance = 0;
};

class Pm1Decoder {
public:
    Pm1Decoder(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out)
        : bits_(in), history_(kHistorySize, original_size, out) {}

    DecodeResult run() {
        SlidingWindow& window = history_.window;
        if (window.remaining() == 0) return {};
        literals_ = literal_table(bits_.read(5));
        while (window.remaining() > 0) {
            window.slide_if_full();
            fast_loop();
            if (window.remaining() == 0) break;
            window.slide_if_full();
            const DecodeResult result = careful_step();
            if (!result.ok()) return result;
        }
        window.flush();
        return {};
    }

private:
    // The most bits the next step can take.
    unsigned next_step_bits() const { return run_left_ > 0 ? kMaxLiteralBits : kMaxStepBits; }

    Step read_step(BitWord& bits, std::uint64_t pos) const {
        if (run_left_ > 0) return {Step::literal, literals_.decode(bits)};
        if (!copy_due_ && bits.take(1) == 1) return {Step::run, kRunLengths.decode(bits)};
        const CopyClassCode& code =
            *std::find_if(std::rbegin(kCopyClasses), std::rend(kCopyClasses),
                          [pos](const CopyClassCode& c) { return pos >= c.from_pos; });
        const unsigned k = code.table.decode(bits);
        const unsigned length = k < 2 ? 2 : kCopyLengths.decode(bits);
        const Distance& d = kDistances[k];
        const auto needed = static_cast<unsigned>(std::bit_width(pos - d.base));
        const unsigned n = std::clamp(needed, d.min_bits, d.max_bits);
        return {Step::copy, length, d.base + bits.take(n)};
    }

    // Moves the run state on past `step`.
    void account(const Step& step) {
        if (step.kind == Step::literal) {
            --run_left_;
        } else if (step.kind == Step::run) {
            run_left_ = step.value;
            copy_due_ = step.value != kLongestRun;
        } else {
            copy_due_ = false;
        }
    }

    // Decodes steps while the input chunk holds a whole word and the window
    // room for the longest step: one refill covers as many steps as fit the
    // buffer, and nothing else is checked but the distance of a copy. A copy
    // that reaches before the first byte is left to careful_step(), which
    // reports it. The state lives in locals meanwhile, so that byte stores
    // cannot make the compiler reload it.
    void fast_loop() {
        BitBuffer bits = bits_.buffer();
        SlidingWindow& window = history_.window;
        std::uint8_t* next = window.next;
        std::uint8_t* const limit = window.fast_limit();
        const std::uint64_t begin_pos = history_.produced() - (next - window.begin());
        bool reaches_before_start = false;
        while (!reaches_before_start && next < limit && bits.word_available()) {
            bits.refill_word();
            BitWord word(bits.peek_word());
            unsigned taken = 0;  // the bits of the steps decoded
            do {
                const std::uint64_t pos = begin_pos + (next - window.begin());
                const Step step = read_step(word, pos);
                if (step.kind == Step::literal) {
                    next = history_.literal(next, step.value);
                } else if (step.kind == Step::copy) {
                    reaches_before_start = step.distance >= pos;
                    if (reaches_before_start) break;
                    next = history_.copy(next, step.distance, step.value);
                }
                account(step);
                taken = word.used();
            } while (next < limit && taken + next_step_bits() <= kRefillBits);
            bits.consume(taken);
        }
        bits_.buffer() = bits;
        window.next = next;
    }

    // Decodes one step with every check: near the end of an input chunk, of
    // the window run or of the member.
    DecodeResult careful_step() {
        bits_.ensure(kRefillBits);
        BitWord word(bits_.peek_word());
        const std::uint64_t pos = history_.produced();
        const Step step = read_step(word, pos);
        bits_.consume(word.used());
        if (bits_.overrun()) return {DecodeError::data_ends_early};
        if (step.kind == Step::literal) {
            history_.put_literal(step.value);
        } else if (step.kind == Step::copy) {
            if (step.distance >= pos)
                return {DecodeError::bad_data, "copy reaches before the first byte"};
            history_.put_copy(step.distance, step.value);
        }
        account(step);
        return {};
    }

    BitReader bits_;
    PmarcHistory history_;
    LiteralTable literals_;
    unsigned run_left_ = 0;  // literals still to come in the current run
    bool copy_due_ = false;  // a copy follows the run without a command bit
};

}  // namespace

DecodeResult decode_pm1(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    return Pm1Decoder(in, original_size, out).run();
}

}  // namespace kestrow::lha
