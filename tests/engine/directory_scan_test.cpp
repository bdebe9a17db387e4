// SearchDir over real temporary folder trees.
#ifndef _WIN32
#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>

#include "engine/checker.h"
#include "engine/file_search.h"
#include "engine/list_recorder.h"
#include "engine/result_lists.h"
#include "tests/engine/temp_tree.h"
#include "tests/support/unprivileged.h"

namespace kestrow::engine {
namespace {

using testing::CurrentFolder;
using testing::FixedSettings;
using testing::kTreeRules;
using testing::Lines;
using testing::RecordingArchiveCheck;
using testing::TempTree;
namespace fs = std::filesystem;

Lines sorted(Lines lines) {
    std::ranges::sort(lines);
    return lines;
}

// Runs SearchDir on `folder` and returns the lists; the archive test is
// recorded, and so is every folder that could not be read.
struct Scan {
    struct Events final : CheckEvents {
        explicit Events(ResultLists& lists) : recorder(lists) {}
        void sound(const std::string& path) override { recorder.sound(path); }
        void damaged(const std::string& path, const std::string& reason,
                     const std::string& absolute) override {
            recorder.damaged(path, reason, absolute);
        }
        void not_found(const std::string& path) override { recorder.not_found(path); }
        void unreadable(const Trouble& trouble) override {
            troubles.push_back(trouble.path + ": " + trouble.reason);
        }
        ListRecorder recorder;
        Lines troubles;
    };
    ResultLists lists;
    Events events{lists};
    RecordingArchiveCheck archive;
    FixedSettings settings;

    Scan() = default;
    explicit Scan(RecordingArchiveCheck::Answer answer) : archive(std::move(answer)) {}

    void run(const std::string& folder) {
        Checker checker(events, archive, settings, kTreeRules);
        checker.SearchDir(folder);
        checker.finish();
        matched = checker.files_matched();
    }
    std::size_t matched = 0;  // by the last run's scan
    const Lines& all() const { return lists.lines(ListId::All); }
};

void make_mixed_tree(const TempTree& tree) {
    for (const char* name :
         {"top.lzh", "TOP2.LZH", "mixed.Lzh", "bad.lzh", "readme.txt", "noext", ".hidden.lzh",
          "arc.lzh.bak", "x.lha", "sub/inner.lzh", "sub/deeper/deep.LZH", "sub/deeper/notes.txt"}) {
        tree.file(name);
    }
#ifndef _WIN32
    tree.file("odd.lz?");  // a name Windows does not allow
#endif
}

struct MaskCase {
    std::string mask;
    bool subdirs;
    Lines checked;  // relative to the tree
};

TEST(SearchDir, MaskAndSubFolderSwitchChooseTheFiles) {
    const Lines lzh_top{"top.lzh", "TOP2.LZH", "mixed.Lzh", "bad.lzh", ".hidden.lzh"};
    Lines lzh_all = lzh_top;
    lzh_all.insert(lzh_all.end(), {"sub/inner.lzh", "sub/deeper/deep.LZH"});
    Lines every = {"top.lzh",
                   "TOP2.LZH",
                   "mixed.Lzh",
                   "bad.lzh",
                   "readme.txt",
                   "noext",
                   ".hidden.lzh",
                   "arc.lzh.bak",
                   "x.lha",
                   "odd.lz?",
                   "sub/inner.lzh",
                   "sub/deeper/deep.LZH",
                   "sub/deeper/notes.txt"};
#ifdef _WIN32
    std::erase(every, "odd.lz?");
#endif
    const MaskCase cases[] = {
        {"*.lzh", true, lzh_all},     {"ABC*.LZH", true, lzh_all},
        {"x.Lzh", true, lzh_all},     {"*.lzh", false, lzh_top},
        {"*.*", true, every},         {"*", true, {"noext"}},
        {"", true, {"noext"}},        {"*.lzh;*.lha", true, {"x.lha"}},
    // Wildcards in the filter are plain characters: only a name with a
    // literal '?' matches (a name Windows would not allow at all).
#ifndef _WIN32
        {"*.lz?", true, {"odd.lz?"}},
#else
        {"*.lz?", true, {}},
#endif
        {"*.arj", true, {}},
    };
    TempTree tree;
    make_mixed_tree(tree);
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.mask + (c.subdirs ? " with sub-folders" : " without sub-folders"));
        Scan scan;
        scan.settings.mask = c.mask;
        scan.settings.subdirs = c.subdirs;
        scan.run(tree.root());

        Lines expected;
        for (const std::string& name : c.checked)
            expected.push_back(tree.path(name));
        EXPECT_EQ(sorted(scan.all()), sorted(expected));
        EXPECT_EQ(scan.matched, expected.size());
        // One test per path, with the path exactly as recorded, in the same order.
        EXPECT_EQ(scan.archive.paths(), scan.all());
        EXPECT_EQ(scan.lists.size(ListId::Ok) + scan.lists.size(ListId::Ng), scan.all().size());
        for (std::size_t i = 0; i < scan.lists.size(ListId::Ng); ++i) {
            EXPECT_NE(scan.lists.line(ListId::Ng, i).find("bad"), std::string::npos);
            EXPECT_EQ(scan.lists.reason(ListId::Ng, i), "damaged data");
        }
    }
}

// Depth first, each folder in the order the file system lists it.
void expected_walk(const fs::path& folder, Lines& out) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory()) {
            expected_walk(entry.path(), out);
        } else {
            out.push_back(entry.path().string());
        }
    }
}

TEST(SearchDir, VisitsDepthFirstInFileSystemOrder) {
    TempTree tree;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        tree.file("f" + n + ".lzh");
        tree.file("d" + n + "/g" + n + ".lzh");
        tree.file("d" + n + "/e/h" + n + ".lzh");
    }
    Scan scan;
    scan.settings.mask = "*.*";
    scan.run(tree.root());
    Lines expected;
    expected_walk(tree.root(), expected);
    EXPECT_EQ(scan.all().size(), 18u);
    EXPECT_EQ(scan.all(), expected);
}

// Settings that count how often the scan asks for each of them.
struct CountingSettings final : CheckSettings {
    mutable int mask_reads = 0;
    mutable int switch_reads = 0;
    mutable int stop_reads = 0;
    std::string mask_text() const override {
        ++mask_reads;
        return "*.lzh";
    }
    bool sub_dirs() const override {
        ++switch_reads;
        return true;
    }
    bool abort_requested() const override {
        ++stop_reads;
        return false;
    }
};

TEST(SearchDir, ReadsEachSettingAtItsMoment) {
    TempTree tree;
    tree.file("a.lzh");
    tree.file("s/b.lzh");
    tree.folder("s/t");
    tree.folder("u");
    ResultLists lists;
    ListRecorder recorder(lists);
    RecordingArchiveCheck archive;
    CountingSettings settings;
    Checker checker(recorder, archive, settings, kTreeRules);
    checker.SearchDir(tree.root());
    checker.finish();
    EXPECT_EQ(lists.size(ListId::All), 2u);
    EXPECT_EQ(settings.mask_reads, 4);    // once per folder: the start folder, s, s/t, u
    EXPECT_EQ(settings.switch_reads, 3);  // once per folder entry: s, s/t, u
    // Before every entry, "." and ".." included: 5 + 4 + 2 + 2; and once after
    // each of the two results, as a one-at-a-time check reads it before the
    // entry that follows.
    EXPECT_EQ(settings.stop_reads, 13 + 2);
}

#ifndef _WIN32
TEST(SearchDir, RelativeAndSeparatorEndedFoldersGiveSinglySeparatedPaths) {
    TempTree tree;
    tree.file("sub/inner.lzh");
    tree.file("sub/deeper/deep.lzh");
    const CurrentFolder here(tree.root());
    for (const std::string& folder : Lines{"sub", "sub/", "./sub"}) {
        SCOPED_TRACE(folder);
        Scan scan;
        scan.run(folder);
        const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
        EXPECT_EQ(sorted(scan.all()), sorted({prefix + "inner.lzh", prefix + "deeper/deep.lzh"}));
    }
}

// The lines stay as found; the NG paths for delete commands are made absolute
// against the folder the scan ran in, however the current folder changes later.
TEST(SearchDir, RelativeScanRecordsTheFolderItRanIn) {
    TempTree tree;
    tree.file("work/rel/a-bad.lzh");
    tree.file("work/rel/sub/b-bad.lzh");
    tree.file("work/rel/ok.lzh");
    tree.folder("elsewhere");
    Scan scan;
    std::string work;
    {
        const CurrentFolder here(tree.path("work"));
        work = current_folder().value();
        scan.run("./rel");
    }
    const CurrentFolder there(tree.path("elsewhere"));
    EXPECT_EQ(sorted(scan.lists.lines(ListId::Ng)),
              sorted({"./rel/a-bad.lzh", "./rel/sub/b-bad.lzh"}));
    EXPECT_EQ(sorted(scan.lists.ng_absolute_paths()),
              sorted({work + "/rel/a-bad.lzh", work + "/rel/sub/b-bad.lzh"}));
}

TEST(SearchDir, MissingStartFolderOrFileAddsNothingButIsTold) {
    TempTree tree;
    tree.file("plain.lzh");
    const Lines cases[] = {{tree.path("missing"), "No such file or directory"},
                           {tree.path("plain.lzh"), "Not a directory"}};
    for (const Lines& c : cases) {
        Scan scan;
        scan.run(c[0]);
        EXPECT_TRUE(scan.all().empty());
        EXPECT_TRUE(scan.archive.paths().empty());
        EXPECT_EQ(scan.events.troubles, Lines{c[0] + ": " + c[1]});
    }
}

// One folder open per level: with too few file handles the deeper folders
// cannot be listed. They are told, in their place among the results.
TEST(SearchDir, FolderThatCannotBeOpenedForWantOfHandlesIsTold) {
#ifdef KESTROW_SANITIZED
    GTEST_SKIP() << "the sanitizers need file handles of their own to check calls";
#endif
    TempTree tree;
    tree.file("a/1.lzh");
    tree.file("a/b/2.lzh");
    tree.file("a/b/c/3.lzh");
    Scan scan;
    scan.settings.subdirs = true;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    {
        Checker checker(scan.events, scan.archive, scan.settings, kTreeRules);
        // Room for the start folder and "a", none for "a/b".
        const int lowest_free = dup(0);
        ASSERT_GE(lowest_free, 0);
        close(lowest_free);
        rlimit low = saved;
        low.rlim_cur = static_cast<rlim_t>(lowest_free + 2);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
        checker.SearchDir(tree.root());
        checker.finish();
        setrlimit(RLIMIT_NOFILE, &saved);
    }
    EXPECT_EQ(scan.all(), Lines{tree.path("a/1.lzh")});
    EXPECT_EQ(scan.events.troubles, Lines{tree.path("a/b") + ": Too many open files"});
}

TEST(SearchDir, FolderWithoutReadPermissionIsTold) {
    TempTree tree;
    tree.file("open/a.lzh");
    tree.file("closed/b.lzh");
    const std::optional<std::string> seen = test_support::run_unprivileged(
        [&] {
            fs::permissions(tree.path("closed"), fs::perms::none);
            Scan scan;
            scan.run(tree.root());
            fs::permissions(tree.path("closed"), fs::perms::owner_all);
            std::string text;
            for (const std::string& line : scan.all())
                text += "ALL " + line + "\n";
            for (const std::string& line : scan.events.troubles)
                text += "trouble " + line + "\n";
            return text;
        },
        {tree.root()});
    if (!seen) GTEST_SKIP() << test_support::kNoUnprivilegedUser;
    EXPECT_EQ(*seen, "ALL " + tree.path("open/a.lzh") + "\ntrouble " + tree.path("closed") +
                         ": Permission denied\n");
}
#endif

TEST(SearchDir, StopEndsTheWalkAfterTheEntryBeingTestedAtAnyDepth) {
    TempTree tree;
    for (const char* name :
         {"a1.lzh", "a2.lzh", "s/b1.lzh", "s/b2.lzh", "s/t/c1.lzh", "s/t/c2.lzh", "u/d1.lzh"}) {
        tree.file(name);
    }
    const int descriptors = testing::open_descriptor_count();
    for (std::size_t stop_after = 0; stop_after <= 7; ++stop_after) {
        SCOPED_TRACE(stop_after);
        Scan scan;
        // The stop is requested once `stop_after` results are shown.
        scan.settings.abort = [&] { return scan.all().size() >= stop_after; };
        scan.run(tree.root());
        EXPECT_EQ(scan.all().size(), stop_after);
        EXPECT_EQ(scan.lists.size(ListId::Ok), stop_after);
        EXPECT_EQ(testing::open_descriptor_count(), descriptors);
    }
}

#ifndef _WIN32
TEST(SearchDir, LinksToFoldersAreEnteredButNeverInACycle) {
    TempTree tree;
    tree.file("a/x.lzh");
    tree.file("b/y.lzh");
    tree.link("a/up", "..");      // back to the start folder
    tree.link("a/self", ".");     // to its own folder
    tree.link("a/to-b", "../b");  // a sibling: no cycle
    tree.link("c.lzh", "a/x.lzh");
    Scan scan;
    scan.run(tree.root());
    EXPECT_EQ(sorted(scan.all()), sorted({tree.path("a/x.lzh"), tree.path("b/y.lzh"),
                                          tree.path("a/to-b/y.lzh"), tree.path("c.lzh")}));

    Scan flat;
    flat.settings.subdirs = false;
    flat.run(tree.path("a"));
    EXPECT_EQ(flat.all(), Lines{tree.path("a/x.lzh")});
}

// Whether the mount table lists a mount of file system `type` at `where`.
bool mounted(const std::string& where, const std::string& type) {
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        if (line.find(" " + where + " ") != std::string::npos &&
            line.find(" - " + type + " ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Told by the file system's type: kernel views list as empty, /dev's devtmpfs
// included, while a tmpfs (which shares its type number) is listed.
TEST(FolderSearch, PseudoFileSystemsListAsEmpty) {
    if (!mounted("/proc", "proc")) GTEST_SKIP() << "no proc file system at /proc";
    std::vector<std::string> pseudo = {"/proc/", "/proc/self/"};
    for (const auto& [where, type] : {std::pair{"/sys", "sysfs"},
                                      {"/dev", "devtmpfs"},
                                      {"/sys/fs/cgroup", "cgroup2"},
                                      {"/dev/pts", "devpts"}}) {
        if (mounted(where, type)) pseudo.push_back(std::string(where) + "/");
    }
    for (const std::string& folder : pseudo) {
        SCOPED_TRACE(folder);
        FolderSearch search(folder);
        EXPECT_TRUE(search.is_open());
        FoundEntry entry;
        EXPECT_FALSE(search.next(entry)) << entry.name;
        EXPECT_EQ(search.error(), 0);
    }
    FolderSearch root("/");
    FoundEntry entry;
    bool proc_listed = false;
    while (root.next(entry))
        proc_listed = proc_listed || entry.name == "proc";
    EXPECT_TRUE(proc_listed);
}

TEST(SearchDir, TmpfsIsScannedLikeAnyFolder) {
    if (!mounted("/dev/shm", "tmpfs") || access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no writable tmpfs at /dev/shm";
    }
    std::string folder = "/dev/shm/kestrow-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string file = folder + "/a.lzh";
    std::ofstream(file) << "data";
    Scan scan;
    scan.run(folder);
    fs::remove_all(folder);
    EXPECT_EQ(scan.all(), Lines{file});
}

TEST(SearchDir, NeverEntersAPseudoFileSystemReachedThroughALink) {
    if (!mounted("/proc", "proc")) GTEST_SKIP() << "no proc file system at /proc";
    TempTree tree;
    tree.file("a.lzh");
    tree.link("proc", "/proc");
    tree.link("sub/self", "/proc/self");
    Scan scan;
    scan.settings.mask = "*.*";
    scan.run(tree.root());
    EXPECT_EQ(scan.all(), Lines{tree.path("a.lzh")});
    EXPECT_TRUE(scan.events.troubles.empty());
}

// A chain of folders whose full path grows past PATH_MAX: the deepest ones
// cannot be listed by path, even by root, so the scan must pass them over.
class OverlongChain {
public:
    OverlongChain(const std::string& base, int depth) : name_(200, 'n') {
        fds_.push_back(open(base.c_str(), O_RDONLY | O_DIRECTORY));
        for (int i = 0; i < depth; ++i) {
            EXPECT_EQ(mkdirat(fds_.back(), name_.c_str(), 0755), 0);
            fds_.push_back(openat(fds_.back(), name_.c_str(), O_RDONLY | O_DIRECTORY));
        }
        const int file = openat(fds_.back(), "deep.lzh", O_CREAT | O_WRONLY, 0644);
        EXPECT_GE(file, 0);
        close(file);
    }
    ~OverlongChain() {
        unlinkat(fds_.back(), "deep.lzh", 0);
        for (std::size_t i = fds_.size() - 1; i > 0; --i) {
            close(fds_[i]);
            unlinkat(fds_[i - 1], name_.c_str(), AT_REMOVEDIR);
        }
        close(fds_[0]);
    }

private:
    std::string name_;
    std::vector<int> fds_;
};

TEST(SearchDir, FolderThatCannotBeListedIsPassedOverAndTold) {
    TempTree tree;
    tree.file("before/a.lzh");
    tree.file("z-after.lzh");
    tree.file("chain/shallow.lzh");
    const int depth = PATH_MAX / 201 + 2;
    {
        const OverlongChain chain(tree.path("chain"), depth);
        Scan scan;
        scan.run(tree.root());
        EXPECT_EQ(sorted(scan.all()), sorted({tree.path("before/a.lzh"), tree.path("z-after.lzh"),
                                              tree.path("chain/shallow.lzh")}));
        ASSERT_EQ(scan.events.troubles.size(), 1u);
        EXPECT_TRUE(scan.events.troubles[0].ends_with(": File name too long"))
            << scan.events.troubles[0];
    }
}
#endif

TEST(SearchDir, ProgramErrorsLeaveWithEverySearchClosed) {
    TempTree tree;
    tree.file("a/b/c/one.lzh");
    tree.file("a/b/c/two.lzh");
    const int descriptors = testing::open_descriptor_count();
    Scan scan([](const std::string&) -> ArchiveAnswer { throw std::bad_alloc(); });
    EXPECT_THROW(scan.run(tree.root()), std::bad_alloc);
    EXPECT_EQ(testing::open_descriptor_count(), descriptors);
}

TEST(SearchDir, IdleHookRunsWhileScanning) {
    TempTree tree;
    tree.file("readme.txt");
    ResultLists lists;
    ListRecorder recorder(lists);
    RecordingArchiveCheck archive;
    FixedSettings settings;
    Checker checker(recorder, archive, settings, kTreeRules);
    int idle_calls = 0;
    checker.set_idle_hook([&] { ++idle_calls; });
    checker.SearchDir(tree.root());
    checker.finish();
    EXPECT_TRUE(lists.lines(ListId::All).empty());
    EXPECT_EQ(idle_calls, 1);  // the first call passes at once, the next ones wait 30 ms
}

// What the scan asks of the open folder is what a lookup of the full path
// tells: the stamp of a file (or of what a link leads to), nothing for a
// folder; on POSIX nothing for an entry gone since it was listed (Windows
// tells what the listing saw).
TEST(FolderSearch, StampOfAnEntryIsWhatItsLookupTells) {
    TempTree tree;
    tree.file("empty.lzh", "");
    tree.file("some.lzh", std::string(1000, 'x'));
    tree.folder("sub");
#ifndef _WIN32
    tree.file("gone.lzh");
    tree.link("to-file.lzh", "some.lzh");
    tree.link("to-folder", "sub");
    tree.link("broken.lzh", "nowhere");
#endif
    const SearchFolder where = search_folder(tree.root(), kTreeRules);
    FolderSearch search(where.pattern);
    ASSERT_TRUE(search.is_open());
    FoundEntry entry;
    std::size_t files = 0;
    while (search.next(entry)) {
        if (entry.name == "." || entry.name == "..") continue;
        SCOPED_TRACE(entry.name);
        const std::string path = where.folder + entry.name;
        if (entry.name == "gone.lzh") {
            ASSERT_EQ(unlink(path.c_str()), 0);
            EXPECT_FALSE(search.stamp(entry.name));
            continue;
        }
        const std::optional<FileStamp> stamp = search.stamp(entry.name);
        EXPECT_EQ(stamp, look_up(path).stamp);
        EXPECT_EQ(stamp.has_value(), !entry.folder && entry.name != "broken.lzh");
        if (stamp) ++files;
    }
#ifndef _WIN32
    EXPECT_EQ(files, 3u);
#else
    EXPECT_EQ(files, 2u);
#endif
}

}  // namespace
}  // namespace kestrow::engine
