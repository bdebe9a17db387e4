// Archive checks on worker threads: results in scan order whatever the number
// of workers, a bounded look-ahead, a stop that gives the lists of a
// one-at-a-time check, and errors and abandoned checks that leave nothing behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/checker.h"
#include "engine/list_recorder.h"
#include "engine/result_lists.h"
#include "tests/engine/temp_tree.h"

namespace kestrow::engine {
namespace {

using testing::FixedSettings;
using testing::kTreeRules;
using testing::Lines;
using testing::RecordingArchiveCheck;
using testing::TempTree;

// Answers slowly and unevenly, so that parallel checks finish out of order.
ArchiveAnswer uneven_answer(const std::string& path) {
    std::this_thread::sleep_for(
        std::chrono::microseconds(300 * (std::hash<std::string>{}(path) % 7)));
    return path.find("bad") == std::string::npos ? ArchiveAnswer{1, ""}
                                                 : ArchiveAnswer{0, "CRC mismatch"};
}

void make_tree(const TempTree& tree) {
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        tree.file("f" + n + ".lzh");
        tree.file("d" + n + "/g" + n + (i % 3 == 0 ? "-bad.lzh" : ".lzh"));
        tree.file("d" + n + "/e" + n + "/h" + n + ".lzh");
    }
}

// The events of one check, as the lists show them.
struct Checked {
    ResultLists lists;
    ListRecorder recorder{lists};
    RecordingArchiveCheck archive{uneven_answer};
    FixedSettings settings;
};

// The scan's paths in the order a one-at-a-time check meets them.
Lines scan_order(const TempTree& tree) {
    RecordingArchiveCheck archive;
    FixedSettings settings;
    ResultLists lists;
    ListRecorder recorder(lists);
    Checker checker(recorder, archive, settings, kTreeRules, 1);
    checker.SearchDir(tree.root());
    checker.finish();
    return lists.lines(ListId::All);
}

TEST(CheckRunner, ResultsComeInScanOrderForAnyNumberOfWorkers) {
    TempTree tree;
    make_tree(tree);
    const Lines order = scan_order(tree);
    ASSERT_EQ(order.size(), 30u);
    Lines damaged;
    for (const std::string& path : order) {
        if (path.find("bad") != std::string::npos) damaged.push_back(path);
    }
    for (unsigned workers : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE(workers);
        Checked run;
        {
            Checker checker(run.recorder, run.archive, run.settings, kTreeRules, workers);
            checker.SearchDir(tree.root());
            checker.CheckFile(tree.path("gone.lzh"));
            checker.CheckFile(tree.path("f3.lzh"));
            checker.finish();
        }
        Lines all = order;
        all.push_back(tree.path("gone.lzh:Not Found"));
        all.push_back(tree.path("f3.lzh"));
        EXPECT_EQ(run.lists.lines(ListId::All), all);
        EXPECT_EQ(run.lists.lines(ListId::Ng), damaged);
        EXPECT_EQ(run.lists.size(ListId::Ok), 31u - damaged.size());
        EXPECT_EQ(run.archive.paths().size(), 31u);
    }
}

TEST(CheckRunner, ScansOnlyALookAheadBeyondTheOldestUnfinishedCheck) {
    TempTree tree;
    for (int i = 0; i < 100; ++i)
        tree.file(std::to_string(i) + ".lzh");

    std::atomic<int> entries_seen{0};
    FixedSettings settings;
    settings.abort = [&] {
        ++entries_seen;
        return false;
    };
    std::atomic<int> seen_while_first_blocked{-1};
    std::atomic<bool> first{true};
    RecordingArchiveCheck archive([&](const std::string&) {
        if (first.exchange(false)) {
            // Hold the first check back long enough for an unbounded scan to run through.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            seen_while_first_blocked = entries_seen.load();
        }
        return ArchiveAnswer{1, ""};
    });

    ResultLists lists;
    ListRecorder recorder(lists);
    constexpr unsigned kWorkers = 2;
    {
        Checker checker(recorder, archive, settings, kTreeRules, kWorkers);
        checker.SearchDir(tree.root());
        checker.finish();
    }
    // At most the look-ahead's worth of files, one more waiting, and "." and "..".
    EXPECT_GE(seen_while_first_blocked.load(), 1);
    EXPECT_LE(seen_while_first_blocked.load(),
              static_cast<int>(kLookAheadPerWorker * kWorkers) + 3);
    EXPECT_EQ(lists.size(ListId::All), 100u);
    EXPECT_EQ(lists.lines(ListId::Ok), lists.lines(ListId::All));
}

// A person who clicks Stop once k results are shown: a one-at-a-time check
// reads the flag before its next entry, so the lists hold the first k paths.
TEST(CheckRunner, StopGivesTheListsOfAOneAtATimeCheckStoppedThere) {
    TempTree tree;
    make_tree(tree);
    const Lines order = scan_order(tree);
    for (std::size_t k : {0u, 1u, 2u, 5u, 13u, 29u, 30u}) {
        for (unsigned workers : {1u, 2u, 4u}) {
            SCOPED_TRACE("stop after " + std::to_string(k) + " results, workers " +
                         std::to_string(workers));
            Checked run;
            run.settings.abort = [&] { return run.lists.size(ListId::All) >= k; };
            {
                Checker checker(run.recorder, run.archive, run.settings, kTreeRules, workers);
                checker.SearchDir(tree.root());
                checker.finish();
            }
            const Lines expected(order.begin(), order.begin() + static_cast<long>(k));
            EXPECT_EQ(run.lists.lines(ListId::All), expected);
            Lines damaged;
            for (const std::string& path : expected) {
                if (path.find("bad") != std::string::npos) damaged.push_back(path);
            }
            EXPECT_EQ(run.lists.lines(ListId::Ng), damaged);
            EXPECT_EQ(run.lists.size(ListId::Ok) + damaged.size(), k);
        }
    }
}

TEST(CheckRunner, AnErrorInAWorkerReachesTheCallerOnceAndLeavesNothingBehind) {
    TempTree tree;
    make_tree(tree);
    const Lines order = scan_order(tree);
    for (unsigned workers : {1u, 3u}) {
        SCOPED_TRACE(workers);
        std::atomic<bool> fail{true};
        ResultLists lists;
        ListRecorder recorder(lists);
        FixedSettings settings;
        RecordingArchiveCheck archive([&](const std::string& path) {
            if (fail && path == order[4]) throw std::bad_alloc();
            return uneven_answer(path);
        });
        Checker checker(recorder, archive, settings, kTreeRules, workers);
        int errors = 0;
        try {
            checker.SearchDir(tree.root());
            checker.finish();
        } catch (const std::bad_alloc&) {
            ++errors;
        }
        EXPECT_EQ(errors, 1);
        // Everything before the failing path is told; nothing after it.
        EXPECT_EQ(lists.lines(ListId::All), Lines(order.begin(), order.begin() + 4));

        // The next check starts clean: no result of the failed one turns up.
        fail = false;
        lists.clear();
        checker.SearchDir(tree.root());
        checker.finish();
        EXPECT_EQ(lists.lines(ListId::All), order);
    }
}

// Closing the window: the check being made is given up at its next progress call.
TEST(CheckRunner, AbandonEndsRunningChecksAtOnce) {
    TempTree tree;
    make_tree(tree);
    std::atomic<int> endless_checks{0};
    struct EndlessCheck final : ArchiveCheck {
        std::atomic<int>& started;
        explicit EndlessCheck(std::atomic<int>& started) : started(started) {}
        ArchiveAnswer check(const std::string&, const ProgressHook& progress) override {
            ++started;
            while (true) {
                progress();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    } endless(endless_checks);

    ResultLists lists;
    ListRecorder recorder(lists);
    bool closed = false;
    FixedSettings settings;
    settings.abort = [&] { return closed; };
    Checker checker(recorder, endless, settings, kTreeRules, 2);
    checker.set_idle_hook([&] {
        if (endless_checks.load() < 2) return;
        closed = true;
        checker.abandon();
    });
    const auto start = std::chrono::steady_clock::now();
    checker.SearchDir(tree.root());
    checker.finish();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(closed);
    EXPECT_EQ(lists.size(ListId::All), 0u);
}

// A large archive's members are checked by workers that have nothing else to
// do: with two workers an idle one takes the work offered; with one, the
// check is the plain one.
TEST(CheckRunner, AnIdleWorkerHelpsWithAnotherWorkersArchive) {
    TempTree tree;
    tree.file("big.lzh");
    // Offers a piece of work and waits for another thread to do it: sound when
    // one did, damaged ("alone") when the check was not shared.
    struct HelpedCheck final : ArchiveCheck {
        struct Work final : lha::SharedWork {
            void help() override {
                std::lock_guard lock(mutex);
                helper = std::this_thread::get_id();
                done.notify_all();
            }
            std::mutex mutex;
            std::condition_variable done;
            std::optional<std::thread::id> helper;
        };
        ArchiveAnswer check(const std::string&, const ProgressHook&) override {
            return {0, "alone"};
        }
        ArchiveAnswer check_shared(const std::string&, const ProgressHook&,
                                   lha::Helpers& helpers) override {
            const auto work = std::make_shared<Work>();
            helpers.offer(work);
            std::unique_lock lock(work->mutex);
            const bool helped = work->done.wait_for(lock, std::chrono::seconds(60),
                                                    [&] { return work->helper.has_value(); });
            lock.unlock();
            helpers.withdraw(work.get());
            if (!helped) return {0, "nobody helped"};
            if (*work->helper == std::this_thread::get_id()) return {0, "helped by itself"};
            return {1, {}};
        }
    };
    for (const unsigned workers : {1u, 2u}) {
        HelpedCheck archive;
        ResultLists lists;
        ListRecorder recorder(lists);
        FixedSettings settings;
        Checker checker(recorder, archive, settings, kTreeRules, workers);
        checker.CheckFile(tree.path("big.lzh"));
        checker.finish();
        EXPECT_EQ(lists.size(workers == 1 ? ListId::Ng : ListId::Ok), 1u) << workers << " workers";
    }
}

}  // namespace
}  // namespace kestrow::engine
