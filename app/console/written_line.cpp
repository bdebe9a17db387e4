#include "app/console/written_line.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "output/utc_time.h"
#include "platform/utf8.h"

namespace kestrow::console {

using engine::Verdict;

namespace {

// The characters a number is gathered from, as the general reading gathers them.
constexpr std::array<bool, 256> kInNumber = [] {
    std::array<bool, 256> in{};
    for (const char c : std::string_view("0123456789.+-eE"))
        in[static_cast<unsigned char>(c)] = true;
    return in;
}();

// A word of eight bytes with `byte` in each.
constexpr std::uint64_t kEach = 0x0101010101010101;

// Nonzero when a byte of `word` is below `limit` (at most 0x80).
constexpr std::uint64_t byte_below(std::uint64_t word, std::uint64_t limit) {
    return (word - kEach * limit) & ~word & (kEach * 0x80);
}

// Walks a line from left to right; every step says whether it found what it
// was asked for, and leaves the line where it was when it did not.
class WrittenLine {
public:
    explicit WrittenLine(std::string_view line) : rest_(line) {}

    bool take(std::string_view text) {
        if (!rest_.starts_with(text)) return false;
        rest_.remove_prefix(text.size());
        return true;
    }

    // A string without escapes or control bytes, valid UTF-8, after its
    // opening quotation mark: its text, without the closing mark.
    bool plain_string(std::string_view& out) {
        const void* end = std::memchr(rest_.data(), '"', rest_.size());
        if (end == nullptr) return false;
        const std::string_view text(
            rest_.data(), static_cast<std::size_t>(static_cast<const char*>(end) - rest_.data()));
        // Eight bytes a step, without a branch per byte; the last few are
        // padded with a letter, which is neither.
        std::uint64_t escape_or_control = 0;
        std::uint64_t all_bits = 0;
        const auto take_word = [&](std::uint64_t word) {
            escape_or_control |= byte_below(word, 0x20) | byte_below(word ^ (kEach * '\\'), 1);
            all_bits |= word;
        };
        std::size_t at = 0;
        for (; at + 8 <= text.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, sizeof word);
            take_word(word);
        }
        std::uint64_t last = kEach * 'a';
        std::memcpy(&last, text.data() + at, text.size() - at);
        take_word(last);
        const bool ascii = (all_bits & (kEach * 0x80)) == 0;
        if (escape_or_control != 0 || (!ascii && !platform::is_utf8(text))) return false;
        out = text;
        rest_.remove_prefix(text.size() + 1);
        return true;
    }

    // `,"name":"` and the string after it, when the line goes on with them.
    bool text_field(std::string_view key, std::string_view& out) {
        WrittenLine after = *this;
        if (!after.take(key) || !after.plain_string(out)) return false;
        *this = after;
        return true;
    }

    // The characters of a number as the general reading gathers them.
    std::string_view number() {
        std::size_t length = 0;
        while (length < rest_.size() && kInNumber[static_cast<unsigned char>(rest_[length])])
            ++length;
        const std::string_view digits = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return digits;
    }

    bool at_end() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

template <class Number>
bool whole_number(std::string_view digits, Number& value) {
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    return error == std::errc() && stop == end;
}

// A check's seconds as the writer writes them (up to nine whole digits, a
// point, six more) are read without from_chars: the microseconds, a whole
// number a double holds exactly, divided by a million in one correctly
// rounded step give the double nearest to the decimal, as from_chars does.
// Any other number is left to from_chars.
bool seconds_number(std::string_view digits, double& value) {
    constexpr std::size_t kDecimals = 6;
    if (digits.size() >= kDecimals + 2 && digits.size() <= kDecimals + 10 &&
        digits[digits.size() - kDecimals - 1] == '.') {
        std::uint64_t micros = 0;
        bool all_digits = true;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i == digits.size() - kDecimals - 1) continue;
            const auto digit = static_cast<unsigned char>(digits[i] - '0');
            all_digits = all_digits && digit <= 9;
            micros = micros * 10 + digit;
        }
        if (all_digits) {
            value = static_cast<double>(micros) / 1e6;
            return true;
        }
    }
    return whole_number(digits, value);
}

bool verdict_named(std::string_view name, Verdict& verdict) {
    static constexpr std::pair<std::string_view, Verdict> kNames[] = {
        {"ok", Verdict::ok},
        {"ng", Verdict::ng},
        {"not-found", Verdict::not_found},
        {"unreadable", Verdict::unreadable},
    };
    for (const auto& [known, value] : kNames) {
        if (known == name) {
            verdict = value;
            return true;
        }
    }
    return false;
}

}  // namespace

bool read_written_fields(std::string_view text, WrittenFields& fields) {
    WrittenLine line(text);
    std::string_view verdict, member, mtime;
    if (!line.take(R"({"path":")") || !line.plain_string(fields.path)) return false;
    if (!line.text_field(R"(,"verdict":")", verdict) || !verdict_named(verdict, fields.verdict))
        return false;
    if (!line.text_field(R"(,"reason":")", fields.reason)) fields.reason = {};
    line.text_field(R"(,"member":")", member);
    if (!line.text_field(R"(,"absolute":")", fields.absolute) || fields.verdict != Verdict::ng) {
        fields.absolute = {};
    }
    fields.folder = line.take(R"(,"folder":true)");
    // A size comes with its time, or the line is left to the general reading.
    fields.stamp.reset();
    if (line.take(R"(,"size":)")) {
        engine::FileStamp read;
        if (!whole_number(line.number(), read.size) || !line.text_field(R"(,"mtime":")", mtime))
            return false;
        const std::optional<std::int64_t> ns = output::utc_time_ns(mtime);
        if (!ns) return false;
        read.modified_ns = *ns;
        fields.stamp = read;
    }
    fields.seconds = 0;
    if (line.take(R"(,"seconds":)") && !seconds_number(line.number(), fields.seconds)) return false;
    fields.recalled = line.take(R"(,"recalled":true)");
    return line.take("}") && line.at_end();
}

bool read_written_line(std::string_view text, engine::CheckResult& result) {
    WrittenFields fields;
    if (!read_written_fields(text, fields)) return false;
    result.path.assign(fields.path);
    result.verdict = fields.verdict;
    result.reason.assign(fields.reason);
    result.absolute.assign(fields.absolute);
    result.trouble = fields.folder ? engine::Trouble::Kind::Folder : engine::Trouble::Kind::Archive;
    result.stamp = fields.stamp;
    result.seconds = fields.seconds;
    result.recalled = fields.recalled;
    return true;
}

}  // namespace kestrow::console
