// The progress line's account of a --files-from list: how far along, and the
// time left when the list was counted.
#include "app/console/list_progress.h"

#include <gtest/gtest.h>

namespace kestrow::console {
namespace {

TEST(ListProgress, TellsHowFarAlongAndTheTimeLeft) {
    struct Case {
        ListProgress list;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        EXPECT_EQ(list_progress_text(c.list, c.seconds), c.text) << c.text;
    }
}

TEST(ListProgress, ClockText) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},     {-3, "0:00"},      {0.001, "0:01"},   {59.2, "1:00"},      {61, "1:01"},
        {3599, "59:59"}, {3600, "1:00:00"}, {3661, "1:01:01"}, {90061, "25:01:01"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(clock_text(seconds), text) << seconds;
}

}  // namespace
}  // namespace kestrow::console
