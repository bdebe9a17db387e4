/*
 * Rewrites bytes for a reader in one of three ways. ResultLine escapes the whole text or leaves it
 * alone, as has_line_break() decides; the other two modes walk through the bytes, copying a
 * sequence or writing one byte as \xNN.
 */
#include "platform/escaped.h"

#include <cstring>

#include "platform/utf8.h"

namespace kestrow::platform {
namespace {

bool is_control(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

void append_hex(std::string& text, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    text += "\\x";
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
}

std::string result_line(std::string_view bytes) {
    if (!has_line_break(bytes)) return std::string(bytes);
    // The leading backslash tells the reader that the rest is escaped. The bytes a\b, LF, c become
    // \a\\b\nc, while a\b alone stays as it is.
    std::string text = "\\";
    for (const char c : bytes) {
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

bool has_line_break(std::string_view bytes) {
    // Two quick searches of one byte each (find_first_of would search the
    // set for each byte).
    return std::memchr(bytes.data(), '\n', bytes.size()) != nullptr ||
           std::memchr(bytes.data(), '\r', bytes.size()) != nullptr;
}

std::string escaped(std::string_view bytes, Escaping mode) {
    if (mode == Escaping::ResultLine) return result_line(bytes);
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // Controls goes byte by byte and does not look at UTF-8; in Display a length of 0 marks a
        // byte that starts no valid sequence.
        const std::size_t length =
            mode == Escaping::Display ? utf8_sequence(bytes.substr(at)) : std::size_t{1};
        if (length == 0 || is_control(byte)) {
            // Just this one byte is escaped and the next is tried afresh, so a broken sequence
            // does not swallow valid text after it.
            append_hex(text, byte);
            ++at;
        } else {
            text.append(bytes.substr(at, length));
            at += length;
        }
    }
    return text;
}

}  // namespace kestrow::platform
