// The verdicts of an earlier run, recalled by path and stamp; and the checker
// that tells them instead of checking again.
#include "engine/remembered_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/checker.h"
#include "engine/file_search.h"
#include "tests/engine/temp_tree.h"

namespace kestrow::engine {
namespace {

using testing::FixedSettings;
using testing::kTreeRules;
using testing::RecordingArchiveCheck;
using testing::TempTree;

// The stamp shared by the named records. The recall cases move its size or its time by one, so a
// lookup that compared only one of the two fields would be caught.
constexpr FileStamp kStamp{1234, 1'700'000'000'123'456'789};

// The records of a run: some paths told twice, one forgotten, 200,000 more
// so that many share their first slot. Added one by one, or all at once
// (add_all), the later records of a path still override the earlier ones.
constexpr std::size_t kRecords = 200'009;
void add_records(RememberedResults& remembered, bool all_at_once = false) {
    // Filled completely before any view is taken. The records below hold string_views into these
    // strings, and a short string may keep its bytes inside the object, so a vector that still
    // grew would leave earlier views dangling.
    std::vector<std::string> bulk;
    for (int i = 0; i < 200'000; ++i)
        bulk.push_back("bulk/" + std::to_string(i));
    // One record as the tests write it. The path and the reason are views, so the strings behind
    // them must live until the records have been added.
    struct Told {
        std::string_view path;
        FileStamp stamp;
        Verdict verdict;
        std::string_view reason;
    };
    // Order matters here: for a path told twice the second record has to win, in both directions
    // (ok then ng, ng then ok). The ng record turned ok must also lose its reason "first".
    std::vector<Told> told = {
        {"ok.lzh", kStamp, Verdict::ok, ""},
        {"ng.lzh", kStamp, Verdict::ng, "CRC mismatch in \"a\""},
        {"later-ng.lzh", kStamp, Verdict::ok, ""},
        {"later-ng.lzh", kStamp, Verdict::ng, "second"},
        {"later-ok.lzh", kStamp, Verdict::ng, "first"},
        {"later-ok.lzh", kStamp, Verdict::ok, ""},
        {"gone.lzh", kStamp, Verdict::ok, ""},
        {"gone.lzh", {}, Verdict::not_found, ""},
        {"locked.lzh", kStamp, Verdict::unreadable, "Permission denied"},
    };
    // Each bulk path gets a stamp of its own, (i, i), so an answer taken from another path's slot
    // would fail on the stamp as well.
    for (int i = 0; i < 200'000; ++i)
        told.push_back({bulk[i], {std::uint64_t(i), i}, Verdict::ok, ""});
    // The bulk form takes a key worked out beforehand by key_of() in place of the path. Records go
    // in with the same order as in the loop below, since that order decides which of two records
    // for a path stands.
    if (all_at_once) {
        std::vector<RememberedResults::Record> records;
        for (const Told& t : told)
            records.push_back({remembered.key_of(t.path), t.stamp, t.verdict, t.reason});
        remembered.add_all(records);
        return;
    }
    for (const Told& t : told)
        remembered.add(t.path, t.stamp, t.verdict, t.reason);
}

// Runs the same questions against four tables: reserved or grown, filled one by one or at once.
// Neither the way of filling nor the growth may change an answer.
TEST(RememberedResults, RecallsTheLastVerdictOfAnUnchangedPath) {
    // Sized for its records first, and grown as they come, added one by one
    // and all at once: the same answers.
    for (const auto& [reserved, all_at_once] : {std::pair{true, false}, std::pair{false, false},
                                                std::pair{true, true}, std::pair{false, true}}) {
        SCOPED_TRACE(reserved ? "reserved" : "grown");
        SCOPED_TRACE(all_at_once ? "all at once" : "one by one");
        RememberedResults remembered;
        if (reserved) remembered.reserve(kRecords);
        add_records(remembered, all_at_once);
        // Of the 200,009 records, two only replace an earlier verdict, two belong to gone.lzh and
        // one to locked.lzh. Neither of these two paths counts in the end, which leaves 4 named
        // paths and 200,000 bulk ones.
        EXPECT_EQ(remembered.size(), 200'004u);

        // An empty verdict means that recall() must find nothing; the reason is not compared then.
        struct Case {
            std::string path;
            FileStamp stamp;
            std::optional<Verdict> verdict;
            std::string reason;
        };
        const Case cases[] = {
            {"ok.lzh", kStamp, Verdict::ok, ""},
            {"ng.lzh", kStamp, Verdict::ng, "CRC mismatch in \"a\""},
            {"later-ng.lzh", kStamp, Verdict::ng, "second"},
            {"later-ok.lzh", kStamp, Verdict::ok, ""},
            {"ok.lzh", {kStamp.size + 1, kStamp.modified_ns}, std::nullopt, ""},  // grown
            {"ok.lzh", {kStamp.size, kStamp.modified_ns + 1}, std::nullopt, ""},  // touched
            {"ng.lzh", {kStamp.size, kStamp.modified_ns - 1}, std::nullopt, ""},
            {"gone.lzh", kStamp, std::nullopt, ""},
            {"locked.lzh", kStamp, std::nullopt, ""},
            {"OK.lzh", kStamp, std::nullopt, ""},  // bytes, not letters
            {"ok.lzh/", kStamp, std::nullopt, ""},
            {"", kStamp, std::nullopt, ""},
            {"bulk/0", {0, 0}, Verdict::ok, ""},
            {"bulk/199999", {199'999, 199'999}, Verdict::ok, ""},
            {"bulk/200000", {200'000, 200'000}, std::nullopt, ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            const std::optional<Recalled> recalled = remembered.recall(c.path, c.stamp);
            // An ASSERT, because the lines below dereference both optionals: a mismatch has to end
            // the test before that.
            ASSERT_EQ(recalled.has_value(), c.verdict.has_value());
            if (!recalled) continue;
            EXPECT_EQ(recalled->verdict, *c.verdict);
            EXPECT_EQ(recalled->reason, c.reason);
        }
        // Every seventh bulk path, 28,572 lookups, is enough to meet paths pushed away from their
        // first slot. ASSERT stops at the first miss instead of printing thousands.
        for (int i = 0; i < 200'000; i += 7)
            ASSERT_TRUE(remembered.recall("bulk/" + std::to_string(i), {std::uint64_t(i), i})) << i;
    }
}

TEST(RememberedResults, AReservedTableIsSizedOnceAndNoLarger) {
    RememberedResults remembered;
    EXPECT_FALSE(remembered.recall("ok.lzh", kStamp));  // an empty table
    remembered.reserve(kRecords);
    // Taken before the first record goes in, so that the equality after add_records() shows that
    // no record made the table grow.
    const std::size_t reserved = remembered.table_bytes();
    add_records(remembered);
    EXPECT_EQ(remembered.table_bytes(), reserved);
    // 24 bytes a path, at most a fifth of the slots left empty over it.
    EXPECT_LE(reserved, kRecords * 24 * 5 / 4 + 24);
    // With 200,009 records the bounds are 4,800,216 and 6,000,294 bytes: room for each record, and
    // little more than a quarter on top.
    EXPECT_GE(reserved, kRecords * 24);
}

// The hash is a function of the bytes alone, the same on every run and every
// system (the words are read little-endian whatever the processor).
TEST(RememberedResults, PathHashIsTheSameEverywhere) {
    // Fixed results for inputs of 0, 10, 16 and 41 bytes, so the empty path, whole groups of eight
    // bytes and a leftover tail are all pinned. A change to the hash shows here even if it still
    // spreads paths well.
    const std::pair<std::string_view, std::uint64_t> known[] = {
        {"", 0xC61EB6FA4FC5F926},
        {"/srv/a.lzh", 0xC144F0C07BC39D7F},
        {"12345678abcdefgh", 0xB9CAB1046158B959},
        {"/srv/archives/old-bbs/pub/msdos/lha/a.lzh", 0xF4CB53F46543C1BE},
    };
    for (const auto& [bytes, hash] : known)
        EXPECT_EQ(path_hash(bytes), hash) << bytes;
}

TEST(RememberedResults, PathHashTellsBytesApart) {
    // A default string_view has a null pointer and "" has not; only the length and the bytes may
    // count.
    EXPECT_EQ(path_hash(""), path_hash(std::string_view()));
    EXPECT_NE(path_hash("a"), path_hash("b"));
    // The length is given explicitly, as a string built from the literal alone would end before
    // the zero byte. A hash that only padded the tail with zeros would take both for the same,
    // here and in the nine-byte case below.
    EXPECT_NE(path_hash(std::string("a\0", 2)), path_hash("a"));
    EXPECT_NE(path_hash("abcdefgh"), path_hash(std::string("abcdefgh\0", 9)));
    // The same two groups of eight bytes in the other order, so the position of a group has to
    // matter.
    EXPECT_NE(path_hash("12345678abcdefgh"), path_hash("abcdefgh12345678"));
}

// Tells the results whole, as a report of the console checker does.
struct Results final : ResultEvents {
    // Keeps a copy, because the test looks at the results only after the checker has finished.
    void result(const CheckResult& result) override { told.push_back(result); }
    std::vector<CheckResult> told;
};

// Gives the checker a memory with one record that still fits its file and one that does not, then
// compares which archives were really tested with what was told. Named files and a folder scan
// must behave alike.
TEST(CheckerMemory, UnchangedArchivesAreToldNotChecked) {
    TempTree tree;
    tree.file("same.lzh", "12345");
    tree.file("changed.lzh", "123");
    tree.file("new.lzh", "1");
    const std::optional<FileStamp> same = file_stamp(tree.path("same.lzh"));
    const std::optional<FileStamp> changed = file_stamp(tree.path("changed.lzh"));
    ASSERT_TRUE(same && changed);
    EXPECT_EQ(same->size, 5u);

    RememberedResults remembered;
    // Remembered as ng although the recording check would call the file sound. An ng in the
    // results can therefore come only from the memory.
    remembered.add(tree.path("same.lzh"), *same, Verdict::ng, "not an LHA archive");
    // The remembered size is 4 and the file has 3 bytes, so this record is out of date and the
    // archive has to be tested again.
    remembered.add(tree.path("changed.lzh"), {changed->size + 1, changed->modified_ns},
                   Verdict::ok);

    for (const bool scan : {false, true}) {
        SCOPED_TRACE(scan ? "scan" : "named files");
        Results results;
        RecordingArchiveCheck archive;  // says every archive is sound
        FixedSettings settings;
        Checker checker(results, archive, settings, kTreeRules, 2);
        // Set before the first file is handed over, so that every file is looked up in it.
        checker.set_memory(&remembered);
        if (scan) {
            checker.SearchDir(tree.root());
        } else {
            for (const char* name : {"same.lzh", "changed.lzh", "new.lzh", "missing.lzh"})
                checker.CheckFile(tree.path(name));
        }
        // Results and recorded paths are read only after this call, when no check is outstanding.
        checker.finish();

        std::vector<std::string> checked = archive.paths();
        // The order of the checks is not part of what is tested, so the paths are sorted before
        // comparing.
        std::sort(checked.begin(), checked.end());
        EXPECT_EQ(checked,
                  (std::vector<std::string>{tree.path("changed.lzh"), tree.path("new.lzh")}));
        // A scan meets the three files that exist; the named run also asks for missing.lzh and
        // gets a not_found result for it.
        ASSERT_EQ(results.told.size(), scan ? 3u : 4u);
        for (const CheckResult& result : results.told) {
            SCOPED_TRACE(result.path);
            const bool is_same = result.path == tree.path("same.lzh");
            EXPECT_EQ(result.recalled, is_same);
            if (result.verdict == Verdict::not_found) {
                EXPECT_FALSE(result.stamp);
                continue;
            }
            ASSERT_TRUE(result.stamp);
            // Recalled or tested, a result carries the stamp the file has now, which for
            // changed.lzh differs from the remembered one.
            EXPECT_EQ(result.stamp, file_stamp(result.path));
            EXPECT_EQ(result.verdict, is_same ? Verdict::ng : Verdict::ok);
            EXPECT_EQ(result.reason, is_same ? "not an LHA archive" : "");
        }
    }
}

}  // namespace
}  // namespace kestrow::engine
