/*
 * Splits a packed MS-DOS stamp into its fields, refuses impossible ones and leaves the conversion
 * to mktime, while Unix stamps only get widened.
 */
#include "lha/member_time.h"

#include <ctime>

namespace kestrow::lha {

std::optional<std::int64_t> dos_local_time(std::uint32_t stamp) {
    // Seconds are stored halved: a raw 29 gives 58, while 30 and 31 give 60 and 62, which the
    // range check refuses.
    const int seconds = static_cast<int>(stamp & 0x1F) * 2;
    const int minute = static_cast<int>((stamp >> 5) & 0x3F);
    const int hour = static_cast<int>((stamp >> 11) & 0x1F);
    const int day = static_cast<int>((stamp >> 16) & 0x1F);
    const int month = static_cast<int>((stamp >> 21) & 0x0F);
    const int year = 1980 + static_cast<int>(stamp >> 25);
    if (seconds > 58 || minute > 59 || hour > 23 || day < 1 || month < 1 || month > 12)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = seconds;
    tm.tm_isdst = -1;  // whatever this machine's zone said on that day
    // With years from 1980 on, -1 cannot be a real result here, so it marks failure.
    const std::time_t t = std::mktime(&tm);
    // mktime moves a day past the month's end (30 February) into the next month.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != day || tm.tm_mon != month - 1)
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}

std::optional<std::int64_t> header_time(unsigned level, std::uint32_t stamp) {
    if (level <= 1) return dos_local_time(stamp);
    // Widened from unsigned, so a stamp of 0x80000000 or more stays positive.
    return static_cast<std::int64_t>(stamp);
}

}  // namespace kestrow::lha
