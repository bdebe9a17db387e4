/*
 * Converts between a signed 64-bit count of nanoseconds since 1970 and a UTC text of 30
 * characters. Both directions go through whole days, which the calendar types of std::chrono turn
 * into dates and back, with plain arithmetic for the time of day. Floor division is what makes
 * times before 1970 come out on the right day.
 */
#include "output/utc_time.h"

#include <chrono>
#include <cstdio>

namespace kestrow::output {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Floor division: a time before 1970 belongs to the day it falls in.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    // C++ division rounds towards zero, so one is taken off when there is a remainder and the
    // signs differ: -1 / 86400 is 0, but the result here is -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The decimal number `text` of exactly `digits` digits.
std::optional<std::int64_t> digits_at(std::string_view text, std::size_t at, std::size_t digits) {
    if (text.size() < at + digits) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        // Signs and spaces are refused too, which the usual number parsers would accept.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string utc_time_text(std::int64_t ns) {
    using namespace std::chrono;
    // For ns = -1, seconds is -1 and fraction 999999999, then days is -1 and of_day 86399, which
    // prints 1969-12-31T23:59:59.999999999Z.
    const std::int64_t seconds = floor_div(ns, kNsPerSecond);
    const std::int64_t fraction = ns - seconds * kNsPerSecond;
    const std::int64_t days = floor_div(seconds, kSecondsPerDay);
    const std::int64_t of_day = seconds - days * kSecondsPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%09dZ", int{date.year()},
                  unsigned{date.month()}, unsigned{date.day()}, static_cast<int>(of_day / 3600),
                  static_cast<int>(of_day / 60 % 60), static_cast<int>(of_day % 60),
                  static_cast<int>(fraction));
    return text;
}

std::optional<std::int64_t> utc_time_ns(std::string_view text) {
    using namespace std::chrono;
    // YYYY-MM-DDTHH:MM:SS.NNNNNNNNNZ
    if (text.size() != 30 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.' || text[29] != 'Z') {
        return std::nullopt;
    }
    const auto year = digits_at(text, 0, 4);
    const auto month = digits_at(text, 5, 2);
    const auto day = digits_at(text, 8, 2);
    const auto hour = digits_at(text, 11, 2);
    const auto minute = digits_at(text, 14, 2);
    const auto second = digits_at(text, 17, 2);
    const auto fraction = digits_at(text, 20, 9);
    if (!year || !month || !day || !hour || !minute || !second || !fraction) return std::nullopt;
    const year_month_day date{std::chrono::year{static_cast<int>(*year)},
                              std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    // ok() refuses dates that do not exist, such as 30 February. A leap second, written as :60, is
    // refused as well.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    const std::int64_t seconds = ((days * 24 + *hour) * 60 + *minute) * 60 + *second;
    // Before 1970 the second is counted from its end, so that the first
    // nanosecond a 64-bit count holds (in 1677) is reached without passing
    // below it; beyond what the count holds (1677 to 2262) there is no time.
    const bool before = seconds < 0;
    // For 1969-12-31T23:59:59.500000000Z, seconds is -1: the product is 0 and 500000000 -
    // 1000000000 is added, giving -500000000. An overflow in either step means that the time lies
    // outside the range.
    std::int64_t ns = 0;
    if (__builtin_mul_overflow(before ? seconds + 1 : seconds, kNsPerSecond, &ns) ||
        __builtin_add_overflow(ns, *fraction - (before ? kNsPerSecond : 0), &ns)) {
        return std::nullopt;
    }
    return ns;
}

}  // namespace kestrow::output
