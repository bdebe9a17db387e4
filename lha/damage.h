// A finding that makes an archive damaged (or not an archive at all), and the
// wording of the reasons shown to the user.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrow::lha {

// Thrown by every part of the check on the first fault it finds; what() is
// the reason, for example: CRC mismatch in "docs/readme.txt".
class Damage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes from the archive made safe to show: control bytes and 0x7F become
// \xNN; bytes from 0x80 up are kept (names in a local encoding) or, when
// `keep_high_bytes` is false, shown as \xNN too.
std::string printable(std::string_view bytes, bool keep_high_bytes = true);

// `what` in "member name", for example: data ends early in "a.bin".
std::string in_member(std::string_view what, std::string_view name);

// `what` at offset N, for example: header checksum error at offset 1234.
std::string at_offset(std::string_view what, std::uint64_t offset);

// damaged header at offset N (detail)
std::string damaged_header(std::uint64_t offset, std::string_view detail);

}  // namespace kestrow::lha
