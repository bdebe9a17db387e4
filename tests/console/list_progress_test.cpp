// The progress line's account of a --files-from list: how far along, and the
// time left when the list was counted.
#include "app/console/list_progress.h"

#include <gtest/gtest.h>

#include <span>
#include <sstream>

#include "app/console/console_report.h"
#include "i18n/text.h"

namespace kestrow::console {
namespace {

// An account of the list after `seconds`, and the text it must give.
struct ProgressCase {
    ListProgress list;
    double seconds;
    const char* text;
};

void expect_texts(std::span<const ProgressCase> cases) {
    for (const ProgressCase& c : cases) {
        EXPECT_EQ(list_progress_text(c.list, c.seconds), c.text) << c.text;
    }
}

TEST(ListProgress, TellsHowFarAlongAndTheTimeLeft) {
    const ProgressCase cases[] = {
        {{0, 0, std::nullopt}, 3, ""},
        {{1500, 1400, std::nullopt}, 5, "1500 listed so far"},  // a pipe: no total
        {{256, 0, 6000}, 0.5, "0 of 6000 (0%)"},
        {{1756, 1500, 6000}, 14, "1500 of 6000 (25%), 0:42 left"},
        {{1756, 1500, 6000}, 0, "1500 of 6000 (25%)"},
        {{6000, 5999, 6000}, 599.9, "5999 of 6000 (99%), 0:01 left"},  // a part of a second: 1 s
        {{6000, 6000, 6000}, 100, "6000 of 6000 (100%), 0:00 left"},
        {{0, 0, 0}, 1, "0 of 0"},                                    // an empty list
        {{7001, 7000, 6000}, 70, "7000 of 7000 (100%), 0:00 left"},  // grown since counted
        {{2, 1, 1000}, 10, "1 of 1000 (0%), 2:46:30 left"},
        {{1'000'000, 250'000, 1'000'000}, 3600, "250000 of 1000000 (25%), 3:00:00 left"},
    };
    expect_texts(cases);
}

TEST(ListProgress, ClockText) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},     {-3, "0:00"},      {0.001, "0:01"},   {59.2, "1:00"},      {61, "1:01"},
        {3599, "59:59"}, {3600, "1:00:00"}, {3661, "1:01:01"}, {90061, "25:01:01"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(clock_text(seconds), text) << seconds;
}

// The same accounts in Japanese, and the whole line they end up in: its parts
// joined as Japanese joins them; English again once the language is unset.
class JapaneseProgress : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(i18n::use_language("ja")); }
    void TearDown() override { i18n::use_language(""); }
};

TEST_F(JapaneseProgress, TellsHowFarAlongAndTheTimeLeft) {
    const ProgressCase cases[] = {
        {{0, 0, std::nullopt}, 3, ""},
        {{1500, 1400, std::nullopt}, 5, "1500 件読み込み済み"},
        {{256, 0, 6000}, 0.5, "0 / 6000 件 (0%)"},
        {{1756, 1500, 6000}, 0, "1500 / 6000 件 (25%)"},
        {{1756, 1500, 6000}, 14, "1500 / 6000 件 (25%)、残り 0:42"},
        {{0, 0, 0}, 1, "0 / 0 件"},
        {{2, 1, 1000}, 10, "1 / 1000 件 (0%)、残り 2:46:30"},
    };
    expect_texts(cases);
}

TEST_F(JapaneseProgress, JoinsTheWholeLine) {
    const auto line = [] {
        std::ostringstream out, err, progress;
        ConsoleReport report(out, err, false, false, &progress, 200);
        report.show_progress(14, {1756, 1500, 6000});
        return progress.str();
    };
    EXPECT_EQ(line(),
              "\r\x1b[K0 件検査、NG 0、1500 / 6000 件 (25%)、残り 0:42、"
              "0 ファイル/秒、0.0 MiB/秒");
    i18n::use_language("");
    EXPECT_EQ(line(),
              "\r\x1b[K0 checked, 0 NG, 1500 of 6000 (25%), 0:42 left, 0 files/s, 0.0 MiB/s");
}

}  // namespace
}  // namespace kestrow::console
