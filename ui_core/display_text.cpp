/*
 * Builds readable text by copying valid UTF-8 sequences whole and escaping other bytes singly.
 */
#include "ui_core/display_text.h"

#include "output/utf8.h"

namespace kestrow::ui_core {
namespace {

bool is_control(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string display_text(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = output::utf8_sequence(bytes.substr(at));
        if (length == 0 || is_control(byte)) {
            text += "\\x";
            // The high half comes first: byte 0xE9 gives e, then 9.
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
            // Only one byte is skipped, so a valid sequence right after a bad byte is still
            // recognised.
            ++at;
        } else {
            text.append(bytes.substr(at, length));
            at += length;
        }
    }
    return text;
}

}  // namespace kestrow::ui_core
