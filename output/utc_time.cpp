#include "output/utc_time.h"

#include <chrono>
#include <cstdio>

namespace kestrow::output {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Floor division: a time before 1970 belongs to the day it falls in.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar,
// counted by whole eras of 400 years (146,097 days each) from March 1 of year 0.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146'097 + static_cast<std::int64_t>(day_of_era) - 719'468;
}

unsigned days_in_month(std::int64_t year, unsigned month) {
    constexpr unsigned char kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::string utc_time_text(std::int64_t ns) {
    using namespace std::chrono;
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
    // A journal holds one of these a line: read in one pass, without a branch per character.
    constexpr std::string_view kForm = "0000-00-00T00:00:00.000000000Z";
    if (text.size() != kForm.size()) return std::nullopt;
    bool wrong = false;
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        const char c = text[i];
        wrong |= kForm[i] == '0' ? static_cast<unsigned char>(c - '0') > 9 : c != kForm[i];
    }
    if (wrong) return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t digits) {
        std::int64_t value = 0;
        for (std::size_t i = at; i < at + digits; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const std::int64_t year = number(0, 4);
    const auto month = static_cast<unsigned>(number(5, 2));
    const auto day = static_cast<unsigned>(number(8, 2));
    const std::int64_t hour = number(11, 2);
    const std::int64_t minute = number(14, 2);
    const std::int64_t second = number(17, 2);
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    const std::int64_t seconds =
        ((days_from_civil(year, month, day) * 24 + hour) * 60 + minute) * 60 + second;
    // Before 1970 the second is counted from its end, so that the first
    // nanosecond a 64-bit count holds (in 1677) is reached without passing
    // below it; beyond what the count holds (1677 to 2262) there is no time.
    const bool before = seconds < 0;
    std::int64_t ns = 0;
    if (__builtin_mul_overflow(before ? seconds + 1 : seconds, kNsPerSecond, &ns) ||
        __builtin_add_overflow(ns, number(20, 9) - (before ? kNsPerSecond : 0), &ns)) {
        return std::nullopt;
    }
    return ns;
}

}  // namespace kestrow::output
