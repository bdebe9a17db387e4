#include "lha/damage.h"

namespace kestrow::lha {

std::string printable(std::string_view bytes, bool keep_high_bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || (b >= 0x80 && !keep_high_bytes)) {
            text += "\\x";
            text += kHex[b >> 4];
            text += kHex[b & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

std::string in_member(std::string_view what, std::string_view name) {
    return std::string(what) + " in \"" + printable(name) + "\"";
}

std::string at_offset(std::string_view what, std::uint64_t offset) {
    return std::string(what) + " at offset " + std::to_string(offset);
}

std::string damaged_header(std::uint64_t offset, std::string_view detail) {
    return at_offset("damaged header", offset) + " (" + std::string(detail) + ")";
}

}  // namespace kestrow::lha
