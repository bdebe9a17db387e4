/*
 * Plain concatenation builds each reason; damaged_header() goes through at_offset(), so offsets
 * are worded alike in decimal, and only in_member() escapes text, namely the member name.
 */
#include "lha/damage.h"

#include "platform/escaped.h"

namespace kestrow::lha {

std::string in_member(std::string_view what, std::string_view name) {
    return std::string(what) + " in \"" + platform::escaped(name, platform::Escaping::Controls) +
           "\"";
}

std::string at_offset(std::string_view what, std::uint64_t offset) {
    return std::string(what) + " at offset " + std::to_string(offset);
}

std::string damaged_header(std::uint64_t offset, std::string_view detail) {
    return at_offset("damaged header", offset) + " (" + std::string(detail) + ")";
}

}  // namespace kestrow::lha
