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

// `what` in "member name", for example: data ends early in "a.bin"; the
// name's control bytes as \xNN, its other bytes (a local encoding) kept.
std::string in_member(std::string_view what, std::string_view name);

// `what` at offset N, for example: header checksum error at offset 1234.
std::string at_offset(std::string_view what, std::uint64_t offset);

// damaged header at offset N (detail)
std::string damaged_header(std::uint64_t offset, std::string_view detail);

}  // namespace kestrow::lha
