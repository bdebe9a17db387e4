// The parallel checker: bounded look-ahead and results in scan order.
#include "ordered_checker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/result_lists.h"
#include "temp_tree.h"

namespace kestrow::console {
namespace {

using engine::ArchiveAnswer;
using engine::ListId;
using engine::testing::FixedSettings;
using engine::testing::kPosix;
using engine::testing::RecordingArchiveTest;
using engine::testing::TempTree;

// Runs the parallel checker against real files in a temporary tree and a fake archive test whose
// answers and delays each test picks. Paths go in through SearchDir or CheckFile, worker threads
// call the fake, and finish() has to come before the lists are read. The first test counts scanned
// entries through the abort hook while one check is stalled; the second makes a later check finish
// early and expects the lists to keep the calling order.
TEST(OrderedChecker, ScansOnlyAWindowAheadOfTheOldestUnfinishedCheck) {
    TempTree tree;
    for (int i = 0; i < 100; ++i)
        tree.file(std::to_string(i) + ".lzh");

    std::atomic<int> entries_seen{0};
    FixedSettings settings;
    settings.abort = [&] {
        ++entries_seen;
        return false;
    };
    // Written on a worker thread, hence atomic; -1 remains if no check ever ran, and the lower
    // bound of 1 then fails.
    std::atomic<int> seen_while_first_blocked{-1};
    std::atomic<bool> first{true};
    RecordingArchiveTest archive([&](const std::string&) {
        // exchange hands true to exactly one caller, so a single check stalls while the second
        // worker carries on.
        if (first.exchange(false)) {
            // Hold the first check back long enough for an unbounded scan to run through.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            seen_while_first_blocked = entries_seen.load();
        }
        return ArchiveAnswer{1, ""};
    });

    engine::ResultLists lists;
    constexpr std::size_t kWindow = 8;
    {
        OrderedChecker checker(lists, archive, settings, kPosix, 2, kWindow);
        checker.SearchDir(tree.root());
        checker.finish();
    }
    // At most the window's worth of files, one more waiting, and "." and "..".
    EXPECT_GE(seen_while_first_blocked.load(), 1);
    // With a window of 8 the limit is 8 + 1 + 2 = 11 entries, far below the 100 files an unbounded
    // scan would reach.
    EXPECT_LE(seen_while_first_blocked.load(), static_cast<int>(kWindow) + 3);
    EXPECT_EQ(lists.size(ListId::All), 100u);
    EXPECT_EQ(lists.lines(ListId::Ok), lists.lines(ListId::All));
}

TEST(OrderedChecker, RecordsNotFoundAndCheckedPathsInTheOrderTheyCame) {
    TempTree tree;
    tree.file("a.lzh");
    tree.file("bad.lzh");
    FixedSettings settings;
    RecordingArchiveTest archive([](const std::string& path) {
        // The earlier path takes longer, so the later one finishes first.
        if (path.ends_with("a.lzh")) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ArchiveAnswer{path.find("bad") == std::string::npos ? 1 : 0, "r"};
    });
    engine::ResultLists lists;
    {
        OrderedChecker checker(lists, archive, settings, kPosix, 3, 12);
        checker.CheckFile(tree.path("a.lzh"));
        // Never created, so it needs no archive test, yet its line has to wait behind the slower
        // a.lzh.
        checker.CheckFile(tree.path("gone.lzh"));
        checker.CheckFile(tree.path("bad.lzh"));
        checker.finish();
    }
    EXPECT_EQ(lists.lines(ListId::All),
              (std::vector<std::string>{tree.path("a.lzh"), tree.path("gone.lzh:Not Found"),
                                        tree.path("bad.lzh")}));
    EXPECT_EQ(lists.lines(ListId::Ok), std::vector<std::string>{tree.path("a.lzh")});
    EXPECT_EQ(lists.lines(ListId::Ng), std::vector<std::string>{tree.path("bad.lzh")});
}

}  // namespace
}  // namespace kestrow::console
