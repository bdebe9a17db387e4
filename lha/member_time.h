// A member's modification time, from the time field of its header.
#pragma once

#include <cstdint>
#include <optional>

namespace kestrow::lha {

// Seconds since 1970-01-01 UTC for the MS-DOS date and time `stamp` (levels
// 0 and 1). Such a time is the local time of the machine that wrote the
// archive, which is not recorded; like an extractor, it is read as the local
// time of this machine. None for a date or time that does not exist.
std::optional<std::int64_t> dos_local_time(std::uint32_t stamp);

// The header's time for `level`: MS-DOS (levels 0 and 1) or Unix (2 and 3).
std::optional<std::int64_t> header_time(unsigned level, std::uint32_t stamp);

}  // namespace kestrow::lha
