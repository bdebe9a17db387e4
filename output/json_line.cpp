/*
 * Writes flat JSON objects and reads them back. JsonObject grows one string from its opening
 * brace, each member going through key() and then its value; the closing brace is added only by
 * str() and line(), so an object can be extended after either. JsonFields walks a line once with
 * Reader and keeps names and unescaped values as strings; numbers are converted only when asked
 * for. The two sides share the kBytesSuffix convention, by which a text that is not UTF-8 comes
 * back with its exact bytes.
 */
#include "output/json_line.h"

#include <charconv>

#include "platform/utf8.h"

namespace kestrow::output {

using platform::is_utf8;
using platform::utf8_sequence;

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kBytesSuffix = "_bytes";

// `bytes` as a JSON string, quotation marks included; a byte that is no part
// of a UTF-8 character becomes U+FFFD.
void append_string(std::string& out, std::string_view bytes) {
    out += '"';
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = utf8_sequence(bytes.substr(at));
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is passed over, so a valid character right after a bad byte is still
            // found.
            ++at;
            continue;
        }
        at += length;
        // Characters beyond ASCII are copied as they are; only quotation marks, backslashes and
        // control bytes need escapes.
        if (length > 1) {
            out.append(bytes.substr(at - length, length));
        } else if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += static_cast<char>(byte);
        }
    }
    out += '"';
}

// Gives -1 for a character that is no hexadecimal digit; callers test for it before using the
// value.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each branch puts the high bits in the lead byte and six bits in each byte after it: 0xE9 becomes
// C3 A9. The caller passes no surrogates, and its largest code is 0x10FFFF, so four bytes are
// enough.
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Reads JSON from a line, one step at a time; every step says whether it
// found what it was asked for.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Line feeds and carriage returns are not skipped, so a line passed in with its line end fails
    // at at_end().
    void skip_space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }
    bool take(char c) {
        skip_space();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool at_end() {
        skip_space();
        return at_ == text_.size();
    }
    // Looks without consuming, because string() takes the opening quotation mark itself.
    bool peek(char c) {
        skip_space();
        return at_ < text_.size() && text_[at_] == c;
    }
    // Moves on only after a full match, so the caller can try one word after another from the same
    // place.
    bool word(std::string_view w) {
        skip_space();
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    // A string, its quotation marks included.
    bool string(std::string& out) {
        if (!take('"')) return false;
        out.clear();
        while (at_ < text_.size()) {
            // The bytes up to the next quotation mark, escape or control byte, at once.
            const std::size_t plain = at_;
            while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\\' &&
                   static_cast<unsigned char>(text_[at_]) >= 0x20)
                ++at_;
            out.append(text_.substr(plain, at_ - plain));
            // The text ended before the closing quotation mark, as in a torn line.
            if (at_ == text_.size()) return false;
            const char c = text_[at_++];
            // Checked on the finished string, so raw bytes that are not UTF-8 make the whole line
            // fail.
            if (c == '"') return is_utf8(out);
            // What stopped the scan was neither a quotation mark nor a backslash, so it is a raw
            // control byte, which JSON forbids in strings.
            if (c != '\\') return false;
            if (at_ >= text_.size()) return false;
            const char e = text_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!hex4(code)) return false;
                    // A high surrogate counts only together with a low one: D83D and DE00 give
                    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Either half alone is refused, as
                    // it has no UTF-8 form.
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return false;
                    }
                    append_utf8(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    // Only gathers characters that can occur in a number; "1-2" passes here and is refused when
    // integer() or decimal() converts it.
    bool number(std::string& out) {
        skip_space();
        const std::size_t start = at_;
        while (at_ < text_.size() &&
               std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos)
            ++at_;
        out.assign(text_.substr(start, at_ - start));
        return at_ > start;
    }

private:
    bool hex4(std::uint32_t& code) {
        // at_ never passes the end of the text, so the subtraction cannot wrap.
        if (text_.size() - at_ < 4) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hex_digit(text_[at_++]);
            if (digit < 0) return false;
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Takes digits of either case, two to a byte, so an odd length is refused. After a failure `bytes`
// may hold the part already decoded.
bool from_hex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hex_digit(hex[i]);
        const int low = hex_digit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

}  // namespace

void JsonObject::key(std::string_view name) {
    // A length of 1 means only the opening brace is there, so the first member gets no comma.
    // Names are not checked for duplicates.
    if (body_.size() > 1) body_ += ',';
    append_string(body_, name);
    body_ += ':';
}

// The bytes 41 FF under the name "path" give "path" with A and U+FFFD, then "path_bytes" with
// "41ff". Valid UTF-8 gets the first member only.
JsonObject& JsonObject::text(std::string_view name, std::string_view bytes) {
    key(name);
    append_string(body_, bytes);
    if (!is_utf8(bytes)) {
        key(std::string(name) + std::string(kBytesSuffix));
        body_ += '"';
        for (const char c : bytes) {
            body_ += kHex[static_cast<unsigned char>(c) >> 4];
            body_ += kHex[static_cast<unsigned char>(c) & 0xF];
        }
        body_ += '"';
    }
    return *this;
}

JsonObject& JsonObject::integer(std::string_view name, std::uint64_t value) {
    key(name);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::decimal(std::string_view name, double value) {
    key(name);
    char text[64];
    // to_chars ignores the locale, so the decimal point is a dot, as JSON requires.
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    body_.append(text, error == std::errc() ? end : text);
    return *this;
}

JsonObject& JsonObject::flag(std::string_view name, bool value) {
    key(name);
    body_ += value ? "true" : "false";
    return *this;
}

// Copies the inner object as it stands now; later changes to it do not show. JsonFields refuses a
// line with such a member.
JsonObject& JsonObject::object(std::string_view name, const JsonObject& inner) {
    key(name);
    body_ += inner.str();
    return *this;
}

std::optional<JsonFields> JsonFields::parse(std::string_view line) {
    JsonFields fields;
    if (!fields.read(line)) return std::nullopt;
    return fields;
}

bool JsonFields::read(std::string_view line) {
    Reader reader(line);
    // count_ stays 0 until the whole line has been accepted, so a failure halfway leaves no fields
    // to be found.
    count_ = 0;
    std::size_t count = 0;
    if (!reader.take('{')) return false;
    if (!reader.take('}')) {
        do {
            // fields_ never shrinks: entries of earlier lines are overwritten, which reuses their
            // strings' memory. For true, false and null the old value stays in place, so `value`
            // may be read only for strings and numbers.
            if (count == fields_.size()) fields_.emplace_back();
            Field& field = fields_[count++];
            if (!reader.string(field.name) || !reader.take(':')) return false;
            if (reader.peek('"')) {
                field.kind = Kind::String;
                if (!reader.string(field.value)) return false;
            } else if (reader.word("true")) {
                field.kind = Kind::True;
            } else if (reader.word("false")) {
                field.kind = Kind::False;
            } else if (reader.word("null")) {
                field.kind = Kind::Null;
            } else if (reader.number(field.value)) {
                field.kind = Kind::Number;
            } else {
                return false;
            }
        } while (reader.take(','));
        if (!reader.take('}')) return false;
    }
    if (!reader.at_end()) return false;
    count_ = count;
    return true;
}

// Compares in two pieces to avoid building the joined name. The first field of that name decides:
// when its kind differs the result is null, even if a later duplicate would fit.
const JsonFields::Field* JsonFields::find(std::string_view name, Kind kind,
                                          std::string_view suffix) const {
    for (std::size_t i = 0; i < count_; ++i) {
        const std::string_view found = fields_[i].name;
        if (found.size() == name.size() + suffix.size() && found.starts_with(name) &&
            found.ends_with(suffix))
            return fields_[i].kind == kind ? &fields_[i] : nullptr;
    }
    return nullptr;
}

bool JsonFields::text(std::string_view name, std::string& out) const {
    // The exact bytes come first, since the plain field may hold U+FFFD in their place. Damaged
    // hexadecimal gives false, with no fall back to the plain field.
    if (const Field* bytes = find(name, Kind::String, kBytesSuffix))
        return from_hex(bytes->value, out);
    const Field* field = find(name, Kind::String);
    if (field == nullptr) return false;
    out = field->value;
    return true;
}

std::optional<std::string_view> JsonFields::utf8_text(std::string_view name) const {
    const Field* field = find(name, Kind::String);
    if (field == nullptr) return std::nullopt;
    return field->value;
}

std::optional<std::string> JsonFields::text(std::string_view name) const {
    std::string out;
    if (!text(name, out)) return std::nullopt;
    return out;
}

// The whole value must be a plain unsigned number that fits 64 bits: "-1", "1.5" and "1e3" all
// give nothing.
std::optional<std::uint64_t> JsonFields::integer(std::string_view name) const {
    const Field* field = find(name, Kind::Number);
    if (field == nullptr) return std::nullopt;
    std::uint64_t value = 0;
    const char* end = field->value.data() + field->value.size();
    const auto [stop, error] = std::from_chars(field->value.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<double> JsonFields::decimal(std::string_view name) const {
    const Field* field = find(name, Kind::Number);
    if (field == nullptr) return std::nullopt;
    double value = 0;
    const char* end = field->value.data() + field->value.size();
    const auto [stop, error] = std::from_chars(field->value.data(), end, value);
    // Stopping before the end means the gathered characters were not one number, as in "1-2".
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool JsonFields::flag(std::string_view name) const {
    return find(name, Kind::True) != nullptr;
}

}  // namespace kestrow::output
