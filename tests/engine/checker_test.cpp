// The file check: CheckFile for named paths, CheckEntry, and the OK/NG decision.
#include "engine/checker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <thread>

#include "engine/list_recorder.h"
#include "engine/result_lists.h"
#include "tests/engine/temp_tree.h"

namespace kestrow::engine {
namespace {

using testing::CurrentFolder;
using testing::FixedSettings;
using testing::kPosix;
using testing::kTreeRules;
using testing::Lines;
using testing::RecordingArchiveCheck;
using testing::TempTree;

struct NamedCase {
    std::string argument;  // as given, relative to the tree
    std::string recorded;  // ALL line, relative to the tree
    bool tested;           // whether the archive test is called
    ListId verdict_list;   // OK or NG when tested
};

TEST(CheckFile, RecordsTheExpandedPathOrNotFound) {
    TempTree tree;
    tree.file("a.lzh");
    tree.file("bad.txt");
#ifndef _WIN32
    tree.file("star*.lzh");  // a name Windows does not allow
#endif
    tree.folder("sub");
    const NamedCase cases[] = {
        {"a.lzh", "a.lzh", true, ListId::Ok},
        {"sub/../a.lzh", "a.lzh", true, ListId::Ok},
        {"./sub/./../a.lzh", "a.lzh", true, ListId::Ok},
        {"bad.txt", "bad.txt", true, ListId::Ng},  // any extension is tested
#ifndef _WIN32
        {"star*.lzh", "star*.lzh", true, ListId::Ok},  // '*' is an ordinary byte here
#endif
        {"*.lzh", "*.lzh:Not Found", false, ListId::All},
        {"sub", "sub:Not Found", false, ListId::All},
        {"missing.lzh", "missing.lzh:Not Found", false, ListId::All},
        {"a.lzh/", "a.lzh/:Not Found", false, ListId::All},
        {"", ":Not Found", false, ListId::All},  // not the current folder
    };
    const CurrentFolder here(tree.root());
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.argument);
        ResultLists lists;
        ListRecorder recorder(lists);
        RecordingArchiveCheck archive;
        FixedSettings settings;
        Checker checker(recorder, archive, settings, kTreeRules);
        checker.CheckFile(c.argument);
        checker.finish();

        // The empty path stays empty: nothing is joined to it.
        const std::string recorded = c.argument.empty() ? c.recorded : tree.path(c.recorded);
        EXPECT_EQ(lists.lines(ListId::All), Lines{recorded});
        if (c.tested) {
            EXPECT_EQ(archive.paths(), Lines{recorded});
            EXPECT_EQ(lists.lines(c.verdict_list), Lines{recorded});
            EXPECT_EQ(lists.size(ListId::Ok) + lists.size(ListId::Ng), 1u);
        } else {
            EXPECT_TRUE(archive.paths().empty());
            EXPECT_EQ(lists.size(ListId::Ok) + lists.size(ListId::Ng), 0u);
        }
    }
}

TEST(CheckFile, AbsolutePathAndRepeatedChecksAreRecordedEachTime) {
    TempTree tree;
    tree.file("a.lzh");
    ResultLists lists;
    ListRecorder recorder(lists);
    RecordingArchiveCheck archive;
    FixedSettings settings;
    Checker checker(recorder, archive, settings, kTreeRules);
    checker.CheckFile(tree.path("a.lzh"));
    checker.CheckFile(tree.path("a.lzh"));
    checker.finish();
    const Lines twice{tree.path("a.lzh"), tree.path("a.lzh")};
    EXPECT_EQ(lists.lines(ListId::All), twice);
    EXPECT_EQ(lists.lines(ListId::Ok), twice);
    EXPECT_EQ(archive.paths(), twice);
}

TEST(ResolveNamedPath, AnEarlierLookupStandsOnlyForThePathAsGiven) {
    TempTree tree;
    tree.file("a.lzh", "12345");
    const std::optional<FileStamp> real = file_stamp(tree.path("a.lzh"));
    ASSERT_TRUE(real);
    // Not what the file holds: it shows where the earlier lookup was taken.
    const PathLookup earlier{false, FileStamp{7, 7}};
    const PathLookup gone{};
    const std::string sub_up = tree.path("sub") + "/../a.lzh";
    tree.folder("sub");
    const CurrentFolder here(tree.root());
    struct Case {
        std::string path;
        const PathLookup* looked_up;
        std::optional<FileStamp> stamp;
    };
    const Case cases[] = {
        {tree.path("a.lzh"), &earlier, earlier.stamp},  // expands to itself
        {tree.path("a.lzh"), &gone, std::nullopt},
        {tree.path("a.lzh"), nullptr, real},
        {"a.lzh", &earlier, real},  // relative: the expanded path is looked up
        {sub_up, &earlier, real},   // folded: so is this one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const NamedPath named = resolve_named_path(c.path, kTreeRules, c.looked_up);
        EXPECT_EQ(named.path, tree.path("a.lzh"));
        EXPECT_EQ(named.stamp, c.stamp);
        EXPECT_EQ(named.exists, c.stamp.has_value());
    }
}

TEST(CheckEntry, JoinsFolderAndNameAndDecidesOnTheLowByteOnly) {
    struct AnswerCase {
        int value;
        ListId list;
    };
    const AnswerCase cases[] = {
        {1, ListId::Ok},     {0, ListId::Ng},  {0x100, ListId::Ng},
        {0x101, ListId::Ok}, {-1, ListId::Ok}, {0x7FFFFF00, ListId::Ng},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.value);
        ResultLists lists;
        ListRecorder recorder(lists);
        RecordingArchiveCheck archive([&](const std::string&) {
            return ArchiveAnswer{c.value, "why"};
        });
        FixedSettings settings;
        Checker checker(recorder, archive, settings, kPosix);
        // The entry is not looked up: the scan has just found it.
        checker.CheckEntry("/nowhere/", "x.lzh");
        checker.finish();
        EXPECT_EQ(lists.lines(ListId::All), Lines{"/nowhere/x.lzh"});
        EXPECT_EQ(lists.lines(c.list), Lines{"/nowhere/x.lzh"});
        EXPECT_EQ(lists.size(ListId::Ok) + lists.size(ListId::Ng), 1u);
        if (c.list == ListId::Ng) {
            EXPECT_EQ(lists.reason(ListId::Ng, 0), "why");
        }
    }
}

// An archive that could not be checked stands in ALL, in its place, with why;
// it is in neither OK nor NG, so that no delete command can name it.
TEST(CheckEntry, ArchiveThatCouldNotBeCheckedStandsInAllOnly) {
    ResultLists lists;
    ListRecorder recorder(lists);
    RecordingArchiveCheck archive([](const std::string& path) {
        if (path.ends_with("locked.lzh")) throw CheckTrouble("Permission denied");
        return ArchiveAnswer{path.ends_with("bad.lzh") ? 0 : 1, "CRC mismatch"};
    });
    FixedSettings settings;
    Checker checker(recorder, archive, settings, kPosix, 2);
    for (const char* name : {"a.lzh", "locked.lzh", "bad.lzh"})
        checker.CheckEntry("/d/", name);
    checker.finish();
    EXPECT_EQ(lists.lines(ListId::All), (Lines{"/d/a.lzh", "/d/locked.lzh", "/d/bad.lzh"}));
    EXPECT_EQ(lists.lines(ListId::Ok), Lines{"/d/a.lzh"});
    EXPECT_EQ(lists.lines(ListId::Ng), Lines{"/d/bad.lzh"});
    EXPECT_EQ(lists.reason(ListId::All, 1), "not checked: Permission denied");
    EXPECT_EQ(recorder.unopened_archives(), 1u);
    EXPECT_EQ(recorder.unreadable_folders(), 0u);
}

// A result is told once its archive test has ended, never before.
TEST(CheckEntry, PathIsRecordedOnceItsTestHasEnded) {
    ResultLists lists;
    ListRecorder recorder(lists);
    std::atomic<std::size_t> all_during_test{99};
    RecordingArchiveCheck archive([&](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        all_during_test = lists.size(ListId::All);
        return ArchiveAnswer{1, ""};
    });
    FixedSettings settings;
    Checker checker(recorder, archive, settings, kPosix);
    checker.CheckEntry("/d/", "a.lzh");
    checker.finish();
    EXPECT_EQ(all_during_test.load(), 0u);
    EXPECT_EQ(lists.lines(ListId::All), Lines{"/d/a.lzh"});
    EXPECT_EQ(lists.lines(ListId::Ok), Lines{"/d/a.lzh"});
}

TEST(CheckEntry, ErrorsOfTheProgramPropagate) {
    FixedSettings settings;
    {
        ResultLists lists;
        ListRecorder recorder(lists);
        RecordingArchiveCheck archive(
            [](const std::string&) -> ArchiveAnswer { throw std::bad_alloc(); });
        Checker checker(recorder, archive, settings, kPosix);
        EXPECT_THROW(
            {
                checker.CheckEntry("/d/", "a.lzh");
                checker.finish();
            },
            std::bad_alloc);
    }
    {
        struct FailingSink final : ResultSink {
            void append(ListId list, std::string, NgNote) override {
                if (list == ListId::Ok) throw std::runtime_error("list full");
            }
        } sink;
        ListRecorder recorder(sink);
        RecordingArchiveCheck archive;
        Checker checker(recorder, archive, settings, kPosix);
        EXPECT_THROW(
            {
                checker.CheckEntry("/d/", "a.lzh");
                checker.finish();
            },
            std::runtime_error);
    }
}

TEST(Checker, IdleHookRunsWhileWaitingForTheWorkers) {
    ResultLists lists;
    ListRecorder recorder(lists);
    // The test ends once the hook has run three times while it was under way,
    // or gives up after ten seconds.
    std::atomic<int> idle_calls{0};
    RecordingArchiveCheck archive([&](const std::string&) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (idle_calls < 3 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ArchiveAnswer{1, ""};
    });
    FixedSettings settings;
    Checker checker(recorder, archive, settings, kPosix);
    checker.set_idle_hook([&] { ++idle_calls; });
    checker.CheckEntry("/d/", "a.lzh");
    checker.finish();
    EXPECT_GE(idle_calls.load(), 3);
}

#ifndef _WIN32  // Windows does not remove a process's current folder
// The current folder removed under the program: a relative path cannot be
// expanded, names nothing, and is told as not found as it was given.
TEST(CheckFile, RelativePathInARemovedCurrentFolderIsNotFound) {
    TempTree tree;
    tree.folder("gone");
    ResultLists lists;
    ListRecorder recorder(lists);
    RecordingArchiveCheck archive;
    FixedSettings settings;
    Checker checker(recorder, archive, settings, kPosix);
    {
        const CurrentFolder here(tree.path("gone"));
        std::filesystem::remove(tree.path("gone"));
        checker.CheckFile("a.lzh");
        checker.CheckFile("../x/b.lzh");
        checker.finish();
    }
    EXPECT_EQ(lists.lines(ListId::All), (Lines{"a.lzh:Not Found", "../x/b.lzh:Not Found"}));
    EXPECT_TRUE(archive.paths().empty());
}
#endif

}  // namespace
}  // namespace kestrow::engine
