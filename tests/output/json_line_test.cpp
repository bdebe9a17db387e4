// JSON lines written and read back: every byte string exactly, times to the
// nanosecond, and lines that are no such object refused.
#include "output/json_line.h"

#include <gtest/gtest.h>

#include <limits>

#include "output/utc_time.h"

namespace kestrow::output {
namespace {

// Each case makes a round trip: the written line is checked as text, then parsed and compared with
// the original bytes. In text that is not valid UTF-8 each bad byte is written as U+FFFD, and
// "t_bytes" is added because "t" alone no longer tells the bytes. For 83 5C, the first byte
// becomes EF BF BD and the second, a plain backslash, is escaped as two.
TEST(JsonLine, EveryByteStringComesBackExactly) {
    struct Case {
        std::string bytes;
        std::string written;  // the "t" field as written
        bool with_bytes;      // "t_bytes" written too
    };
    const Case cases[] = {
        {"plain/a.lzh", R"("plain/a.lzh")", false},
        {"", R"("")", false},
        {"q\"b\\s/", R"("q\"b\\s/")", false},
        {"new\nline\r\ttab\x01\x7f",
         R"("new\nline\r\ttab\u0001)"
         "\x7f\"",
         false},
        {"日本語/한.lzh", "\"日本語/한.lzh\"", false},
        {"\x83\x5c.lzh", "\"\xEF\xBF\xBD\\\\.lzh\"", true},  // Shift-JIS: no UTF-8
        {"\xff\xfe", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", true},
        {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", true},  // a surrogate
        {"a\xc3", "\"a\xEF\xBF\xBD\"", true},                                // cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        JsonObject object;
        // The integer is 2^64 - 1, the largest unsigned 64-bit value; passed through a double it
        // would round to 2^64.
        object.text("t", c.bytes).integer("n", 18446744073709551615u).flag("f", true);
        const std::string line = object.line();
        ASSERT_TRUE(line.ends_with("}\n"));
        EXPECT_TRUE(line.starts_with("{\"t\":" + c.written)) << line;
        EXPECT_EQ(line.find("\"t_bytes\":") != std::string::npos, c.with_bytes) << line;
        const std::optional<JsonFields> fields =
            JsonFields::parse(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->text("t"), c.bytes);
        EXPECT_EQ(fields->integer("n"), 18446744073709551615u);
        EXPECT_TRUE(fields->flag("f"));
        // The field exists but holds text, so it reads as false.
        EXPECT_FALSE(fields->flag("t"));
        EXPECT_EQ(fields->text("missing"), std::nullopt);
    }
}

TEST(JsonLine, ReadsEscapesOtherWritersUse) {
    const auto fields = JsonFields::parse(
        R"( { "a" : "\u00e9\ud83d\ude00\/\b\f" , "d": 0.25, "z": null, "e": false } )");
    ASSERT_TRUE(fields);
    // The surrogate pair D83D DE00 joins to 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, four bytes
    // in UTF-8.
    EXPECT_EQ(fields->text("a"), "\xC3\xA9\xF0\x9F\x98\x80/\b\f");
    EXPECT_EQ(fields->decimal("d"), 0.25);
    // A number with a fraction is not cut to 0 but counts as no integer.
    EXPECT_EQ(fields->integer("d"), std::nullopt);
    EXPECT_FALSE(fields->flag("e"));
    EXPECT_TRUE(JsonFields::parse("{}"));
}

TEST(JsonLine, RefusesWhatIsNoFlatObject) {
    const char* lines[] = {
        "",
        R"({"path":"a.lzh","verdict":"ok","si)",  // torn
        R"({"path":"a.lzh")",
        R"({"path":"a.lzh"} x)",
        R"({"summary":{"ok":1}})",  // nested
        R"({"a":[1]})",
        R"({"a":"\ud800"})",  // a lone surrogate
        R"({"a":"\x41"})",
        "{\"a\":\"\x83\"}",  // no UTF-8
        "{\"a\":\"tab\there\"}",
        R"({"a":tru})",
        R"(["a"])",
    };
    // Read into fields that held a line before: none of it is left.
    JsonFields fields;
    // parse starts from nothing while read reuses an object, so each line is refused both ways.
    // The good line is read anew every round because the refused one must have emptied the fields.
    for (const char* line : lines) {
        EXPECT_FALSE(JsonFields::parse(line)) << line;
        ASSERT_TRUE(fields.read(R"({"path":"before","a":"x","summary":1})"));
        EXPECT_FALSE(fields.read(line)) << line;
        EXPECT_EQ(fields.text("path"), std::nullopt) << line;
        EXPECT_EQ(fields.utf8_text("a"), std::nullopt) << line;
    }
    // Fewer fields than the line before: only the new line's are there.
    ASSERT_TRUE(fields.read(R"({"a":"long enough to be kept on the heap","b":2,"c":3})"));
    ASSERT_TRUE(fields.read(R"({"b":"x"})"));
    EXPECT_EQ(fields.text("b"), "x");
    EXPECT_EQ(fields.utf8_text("b"), "x");
    EXPECT_EQ(fields.text("a"), std::nullopt);
    EXPECT_EQ(fields.integer("c"), std::nullopt);
}

TEST(UtcTime, TextAndBackToTheNanosecond) {
    struct Case {
        std::int64_t ns;
        const char* text;
    };
    // A count of -1 needs division that rounds down: second -1 plus 999999999 ns, not second 0
    // less 1 ns.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00.000000000Z"},
        {1, "1970-01-01T00:00:00.000000001Z"},
        {-1, "1969-12-31T23:59:59.999999999Z"},
        {981'173'106'500'000'000, "2001-02-03T04:05:06.500000000Z"},
        {951'782'400'000'000'000, "2000-02-29T00:00:00.000000000Z"},
        {1'797'522'163'123'456'789, "2026-12-17T15:42:43.123456789Z"},
        {-2'208'988'800'000'000'000, "1900-01-01T00:00:00.000000000Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utc_time_text(c.ns), c.text);
        EXPECT_EQ(utc_time_ns(c.text), c.ns) << c.text;
    }
    for (const char* bad : {"", "2001-02-30T00:00:00.000000000Z", "2001-02-03 04:05:06.000000000Z",
                            "2001-02-03T24:00:00.000000000Z", "2001-02-03T04:05:06.5Z",
                            "2001-02-03T04:05:06.000000000"}) {
        EXPECT_EQ(utc_time_ns(bad), std::nullopt) << bad;
    }
}

// Every day from 1678 to 2261, at a time of day and a nanosecond that change
// from day to day, comes back from its text; so do the first and last
// nanoseconds a 64-bit count holds, and a time beyond them is none.
TEST(UtcTime, EveryDayTheCountHoldsComesBack) {
    constexpr std::int64_t kDay = 86'400'000'000'000;
    // Division truncates toward zero, so min / kDay is -106751 and its midnight already lies above
    // the minimum; adding kDay starts the loop at day -106750.
    const std::int64_t first = std::numeric_limits<std::int64_t>::min() / kDay * kDay + kDay;
    // Stopping a day short of the maximum keeps both the step to the next day and the added time
    // of day from overflowing.
    for (std::int64_t day = first, n = 0; day < std::numeric_limits<std::int64_t>::max() - kDay;
         day += kDay, ++n) {
        // The product is taken before the remainder and stays below 2^63 for the roughly 213,500
        // days. For n = 12 it is 93,333,333,333,324, which leaves 6,933,333,333,324 ns, or
        // 01:55:33.333333324.
        const std::int64_t ns = day + n * 7'777'777'777'777 % kDay;
        ASSERT_EQ(utc_time_ns(utc_time_text(ns)), ns) << utc_time_text(ns);
    }
    EXPECT_EQ(utc_time_ns("2262-04-11T23:47:16.854775807Z"),
              std::numeric_limits<std::int64_t>::max());
    // This day's midnight, -106752 * kDay, is itself below the 64-bit minimum although the time on
    // it fits, so the day's part alone must not decide that a time is out of range.
    EXPECT_EQ(utc_time_ns("1677-09-21T00:12:43.145224192Z"),
              std::numeric_limits<std::int64_t>::min());
    // The first two lie a single nanosecond outside the range; the others are well-formed texts
    // that must not wrap around.
    for (const char* beyond : {"2262-04-11T23:47:16.854775808Z", "1677-09-21T00:12:43.145224191Z",
                               "9999-12-31T23:59:59.999999999Z", "0000-01-01T00:00:00.000000000Z",
                               "2262-04-12T00:00:00.000000000Z"}) {
        EXPECT_EQ(utc_time_ns(beyond), std::nullopt) << beyond;
    }
    EXPECT_EQ(utc_time_ns("2024-02-29T00:00:00.000000000Z"), 1'709'164'800'000'000'000);
    // 2100 is divisible by 100 but not by 400 and so has no 29 February, unlike 2000 and 2024
    // above.
    for (const char* no_day :
         {"2100-02-29T00:00:00.000000000Z", "2026-04-31T00:00:00.000000000Z",
          "2026-00-10T00:00:00.000000000Z", "2026-13-10T00:00:00.000000000Z",
          "2026-01-00T00:00:00.000000000Z", "2026-01-01T00:60:00.000000000Z",
          "2026-01-01T00:00:60.000000000Z", "2026-01-01T00:00:00.00000000xZ",
          "2026-01-01T00:00:00.00000000-Z", "2026+01-01T00:00:00.000000000Z"}) {
        EXPECT_EQ(utc_time_ns(no_day), std::nullopt) << no_day;
    }
}

}  // namespace
}  // namespace kestrow::output
