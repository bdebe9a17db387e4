// kestrow-check end to end on temporary trees, with a recording archive test.
#include "app/console/console_run.h"

#include "app/console/console_options.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/lha_archive_check.h"
#include "platform/utf8.h"

#include "tests/engine/temp_tree.h"
#include "tests/support/unprivileged.h"

namespace kestrow::console {
namespace {

using engine::ArchiveAnswer;
using engine::testing::content_of;
using engine::testing::CurrentFolder;
using engine::testing::Lines;
using engine::testing::RecordingArchiveCheck;
using engine::testing::TempTree;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& args, engine::ArchiveCheck& archive_check,
            Terminal terminal = {}) {
    std::ostringstream out, err;
    Outcome result;
    result.status = run_console(args, archive_check, out, err, terminal);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// A tree where the file system order decides the output order; "bad" files are damaged.
void make_tree(const TempTree& tree) {
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        tree.file("f" + n + ".lzh");
        tree.file("d" + n + "/g" + n + (i % 5 == 0 ? "-bad.LZH" : ".Lzh"));
        tree.file("d" + n + "/skip" + n + ".txt");
    }
}

// Answers slowly and unevenly, so that parallel checks finish out of order.
ArchiveAnswer uneven_answer(const std::string& path) {
    std::this_thread::sleep_for(
        std::chrono::microseconds(200 * (std::hash<std::string>{}(path) % 8)));
    return path.find("bad") == std::string::npos ? ArchiveAnswer{1, ""}
                                                 : ArchiveAnswer{0, "CRC mismatch"};
}

TEST(ConsoleRun, OutputKeepsScanOrderWhateverTheNumberOfJobs) {
    TempTree tree;
    make_tree(tree);
    RecordingArchiveCheck sequential(uneven_answer);
    const Outcome one =
        run({"-j1", tree.root(), tree.path("missing.lzh"), tree.path("f3.lzh")}, sequential);
    EXPECT_EQ(one.status, 1);
    // The scan's lines in the order its archive tests were made, one at a
    // time, then the two named paths.
    const std::vector<std::string> tested = sequential.paths();
    ASSERT_EQ(tested.size(), 25u);
    std::string expected;
    for (std::size_t i = 0; i + 1 < tested.size(); ++i) {
        expected +=
            tested[i] +
            (tested[i].find("bad") == std::string::npos ? ": OK\n" : ": NG (CRC mismatch)\n");
    }
    expected += tree.path("missing.lzh") + ": Not Found\n" + tree.path("f3.lzh") + ": OK\n";
    EXPECT_EQ(one.out, expected);
    EXPECT_EQ(one.err, "kestrow-check: 25 checked: 22 OK, 3 NG, 1 not found (" +
                           one.err.substr(one.err.find('(') + 1));

    for (const char* jobs : {"2", "3", "8"}) {
        SCOPED_TRACE(jobs);
        RecordingArchiveCheck parallel(uneven_answer);
        const Outcome many =
            run({"-j", jobs, tree.root(), tree.path("missing.lzh"), tree.path("f3.lzh")}, parallel);
        EXPECT_EQ(many.status, 1);
        EXPECT_EQ(many.out, one.out);
        EXPECT_EQ(parallel.paths().size(), 25u);
    }
}

TEST(ConsoleRun, ExitStatusSaysWhetherEverythingWasSound) {
    TempTree tree;
    tree.file("good/a.lzh");
    tree.file("good/b.lzh");
    tree.file("bad.lzh");
    tree.file("readme.txt");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"good"}, 0},
        {{"-j2", "good"}, 0},
        {{"."}, 1},
        {{"--no-subdirs", "."}, 1},
        {{"good", "gone"}, 1},
        {{"-m", "*.txt", "."}, 0},
        {{"readme.txt"}, 0},  // a named file is checked whatever its extension
        {{"missing-path", "-m", "*.none"}, 1},
        {{"-m", "*.none", "."}, 0},
        {{"-j", "0", "."}, 2},
        {{"--frobnicate", "."}, 2},
        {{}, 2},
    };
    const CurrentFolder here(tree.root());
    for (const Case& c : cases) {
        RecordingArchiveCheck archive;
        EXPECT_EQ(run(c.args, archive).status, c.status) << ::testing::PrintToString(c.args);
    }
}

// The empty path is not the current folder: it names nothing, like any
// missing path, and the other paths are still checked.
TEST(ConsoleRun, EmptyPathIsNotFound) {
    TempTree tree;
    tree.file("a.lzh");
    const CurrentFolder here(tree.root());
    RecordingArchiveCheck archive;
    const Outcome result = run({"", "a.lzh"}, archive);
    EXPECT_EQ(result.out, ": Not Found\n" + tree.path("a.lzh") + ": OK\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(archive.paths(), Lines{tree.path("a.lzh")});
}

// The mask's rule stays (its last extension, wildcards as plain characters),
// but a folder where it matched nothing is named, with how the mask was read.
TEST(ConsoleRun, MaskThatMatchedNoFileSaysSo) {
    TempTree tree;
    tree.file("a.lzh");
    tree.file("b.lzs");
    tree.file("sub/c.LZH");
    tree.folder("empty");
    struct Case {
        std::string mask;
        std::string folder;
        std::string note;  // empty: no note
    };
    const std::string rule =
        "; only the mask's last extension counts, and wildcards in it are not expanded)\n";
    const Case cases[] = {
        {"*.lzh", "", ""},
        {"*.*", "", ""},
        {"*.lz?", "", " (it checks only files whose extension is '.LZ?'" + rule},
        {"*.lzh;*.txt", "", " (it checks only files whose extension is '.TXT'" + rule},
        {"*", "", " (it checks only files without an extension" + rule},
        {"", "", " (it checks only files without an extension" + rule},
        {"*.*", "/empty", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + c.folder);
        RecordingArchiveCheck archive;
        const std::string folder = tree.root() + c.folder;
        const Outcome result = run({"-m", c.mask, folder}, archive);
        EXPECT_EQ(result.status, 0);
        const std::string note =
            "kestrow-check: '" + folder + "': no file matched the mask '" + c.mask + "'";
        if (c.note.empty()) {
            EXPECT_EQ(result.err.find("no file matched"), std::string::npos) << result.err;
        } else {
            EXPECT_TRUE(result.err.starts_with(note + c.note)) << result.err;
        }
    }
}

TEST(ConsoleRun, FolderPathsAreScannedAsGivenAndFilesExpanded) {
    TempTree tree;
    tree.file("sub/x.lzh");
    tree.file("sub/deeper/y.lzh");
    tree.file("sub/z.txt");
    const CurrentFolder here(tree.root());
    RecordingArchiveCheck archive;
    const Outcome flat = run({"--no-subdirs", "sub", "sub/z.txt"}, archive);
    const char separator = engine::separator(engine::testing::kTreeRules.style);
    EXPECT_EQ(flat.out, "sub" + std::string(1, separator) + "x.lzh: OK\n" + tree.path("sub/z.txt") +
                            ": OK\n");
    EXPECT_EQ(flat.status, 0);
}

TEST(ConsoleRun, QuietPrintsOnlyDamagedAndMissingPaths) {
    TempTree tree;
    tree.file("ok.lzh");
    tree.file("bad.lzh");
    RecordingArchiveCheck archive;
    const Outcome quiet =
        run({"-q", tree.path("ok.lzh"), tree.path("bad.lzh"), tree.path("no.lzh")}, archive);
    EXPECT_EQ(quiet.out, tree.path("bad.lzh") + ": NG (damaged data)\n" + tree.path("no.lzh") +
                             ": Not Found\n");
    EXPECT_TRUE(quiet.err.starts_with("kestrow-check: 2 checked: 1 OK, 1 NG, 1 not found"));
    EXPECT_EQ(quiet.status, 1);
}

TEST(ConsoleRun, NgWithoutReasonAndFolderNamedAsFile) {
    TempTree tree;
    tree.file("x.lzh");
    RecordingArchiveCheck archive([](const std::string&) { return ArchiveAnswer{0x100, ""}; });
    const Outcome result = run({"-m", "*.*", tree.root()}, archive);
    EXPECT_EQ(result.out, tree.path("x.lzh") + ": NG\n");
}

#ifndef _WIN32  // no name holds a line break on Windows
TEST(ConsoleRun, PathWithLineBreakStaysOnOneEscapedLine) {
    TempTree tree;
    tree.file("two\nlines.lzh");
    tree.file("back\\slash.lzh");
    RecordingArchiveCheck archive;
    const Outcome result =
        run({tree.path("two\nlines.lzh"), tree.path("back\\slash.lzh")}, archive);
    std::string expected = "\\";
    expected += tree.path("two\\nlines.lzh: OK\n");
    expected += tree.path("back\\slash.lzh: OK\n");
    EXPECT_EQ(result.out, expected);
    // The archive test still gets the path as it is.
    EXPECT_EQ(archive.paths().front(), tree.path("two\nlines.lzh"));
}
#endif

TEST(ConsoleRun, UsageHelpAndVersion) {
    RecordingArchiveCheck archive;
    const Outcome bad = run({"-z", "."}, archive);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("unknown option '-z'"), std::string::npos);
    EXPECT_NE(bad.err.find(usage_line()), std::string::npos);

    const Outcome help = run({"--help"}, archive);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with(usage_line()));
    EXPECT_NE(help.out.find("--no-subdirs"), std::string::npos);

    const Outcome version = run({"--version"}, archive);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("kestrow-check "));
}

TEST(ConsoleRun, ErrorsOfItsOwnGiveStatusTwo) {
    TempTree tree;
    make_tree(tree);
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        RecordingArchiveCheck failing(
            [](const std::string&) -> ArchiveAnswer { throw std::bad_alloc(); });
        const Outcome result = run({"-j", jobs, tree.root()}, failing);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("kestrow-check: std::bad_alloc"), std::string::npos);
    }
    // Output that cannot be written.
    RecordingArchiveCheck archive;
    std::ostream broken(nullptr);
    std::ostringstream err;
    EXPECT_EQ(run_console({tree.root()}, archive, broken, err), 2);
    EXPECT_NE(err.str().find("cannot write the results"), std::string::npos);
}

TEST(ConsoleRun, ProgressLineOnlyOnATerminalAndNeverInTheResults) {
    TempTree tree;
    make_tree(tree);
    RecordingArchiveCheck archive;
    const Outcome plain = run({tree.root()}, archive);
    EXPECT_EQ(plain.err.find('\r'), std::string::npos);

    const Outcome shown = run({tree.root()}, archive, Terminal{true, 40});
    EXPECT_EQ(shown.out, plain.out);
    EXPECT_NE(shown.err.find("\r\x1b[K"), std::string::npos);
    // Drawn first before anything is checked, and erased before the summary,
    // which starts a clean line.
    EXPECT_TRUE(shown.err.starts_with("\r\x1b[K0 checked, 0 NG")) << shown.err;
    const std::size_t summary = shown.err.rfind("kestrow-check: 24 checked");
    ASSERT_NE(summary, std::string::npos);
    EXPECT_TRUE(shown.err.substr(0, summary).ends_with("\r\x1b[K") ||
                shown.err.substr(0, summary).ends_with("\n"));
}

TEST(ConsoleRun, ProgressLineFitsTheTerminalAndCutsNoCharacter) {
    TempTree tree;
    // 3 bytes a character: a cut at any byte count would split one sooner or later.
    for (int i = 0; i < 40; ++i)
        tree.file(std::string(static_cast<std::size_t>(i % 5), 'x') + "日本語の書庫の名前" +
                  std::to_string(i) + ".lzh");
    RecordingArchiveCheck archive([](const std::string&) {
        // Slow enough for several progress lines.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        return ArchiveAnswer{1, ""};
    });
    for (const std::size_t width : {30u, 41u, 80u}) {
        SCOPED_TRACE(width);
        const Outcome shown = run({"-j1", tree.root()}, archive, Terminal{true, width});
        std::size_t lines = 0;
        std::size_t with_path = 0;
        for (std::size_t at = 0; (at = shown.err.find("\r\x1b[K", at)) != std::string::npos;) {
            at += 4;
            const std::size_t end = std::min(shown.err.find('\r', at), shown.err.find('\n', at));
            const std::string line = shown.err.substr(at, end - at);
            if (line.empty() || line.starts_with("kestrow-check:")) continue;
            ++lines;
            if (line.find(".lzh") != std::string::npos) ++with_path;
            EXPECT_LE(line.size(), width) << line;
            EXPECT_TRUE(platform::is_utf8(line)) << line;
        }
        EXPECT_GT(lines, 1u);
        EXPECT_GT(with_path, 0u);
    }
}

// A stop requested while archives are checked: every result told so far is
// printed whole, the summary says the check was interrupted, the files are
// written from what was told, and the status is that of an interrupted program.
TEST(ConsoleRun, StopRequestEndsTheCheckWithWhatWasDecided) {
    TempTree tree;
    for (int i = 0; i < 200; ++i) {
        std::ostringstream name;
        name << 'd' << i % 7 << "/f" << i << "-bad.lzh";
        tree.file(name.str());
    }
    for (const char* jobs : {"-j1", "-j4"}) {
        SCOPED_TRACE(jobs);
        StopRequest stop;
        std::atomic<int> tested{0};
        RecordingArchiveCheck archive([&](const std::string&) {
            if (++tested == 20) stop.request();
            return ArchiveAnswer{0, "damaged"};
        });
        std::ostringstream out, err;
        const std::string all = tree.path(std::string("all") + jobs);
        const int status = run_console({jobs, "--save-all", all, tree.root(), tree.path("a.lzh")},
                                       archive, out, err, {}, 1, &stop);
        EXPECT_EQ(status, kInterruptedStatus);
        EXPECT_LT(archive.paths().size(), 200u);
        // Each printed line is a whole result, and the saved list holds the same paths.
        std::istringstream printed(out.str());
        std::string line, expected_list;
        std::size_t count = 0;
        while (std::getline(printed, line)) {
            ASSERT_TRUE(line.ends_with(": NG (damaged)")) << line;
            expected_list += line.substr(0, line.size() - 14) + "\r\n";
            ++count;
        }
        EXPECT_GT(count, 0u);
        EXPECT_TRUE(out.str().ends_with("\n"));
        std::ifstream saved(all, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), expected_list);
        EXPECT_NE(err.str().find("kestrow-check: interrupted: " + std::to_string(count) +
                                 " checked: 0 OK, " + std::to_string(count) + " NG, 0 not found"),
                  std::string::npos)
            << err.str();
        EXPECT_EQ(err.str().find("no file matched"), std::string::npos);
    }
}

#ifndef _WIN32
// Lowers the soft limit on open files so that only `room` more handles can be
// opened, and puts it back when it goes.
class FewHandles {
public:
    explicit FewHandles(int room) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowest_free = dup(0);
        close(lowest_free);
        rlimit low = saved_;
        low.rlim_cur = static_cast<rlim_t>(lowest_free + room);
        setrlimit(RLIMIT_NOFILE, &low);
    }
    ~FewHandles() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

// Like coreutils: what could not be read is named on standard error, the run
// goes on, and ends with status 1 even when everything checked is sound.
TEST(ConsoleRun, FolderThatCannotBeReadIsNamedAndFailsTheRun) {
#ifdef KESTROW_SANITIZED
    GTEST_SKIP() << "the sanitizers need file handles of their own to check calls";
#endif
    TempTree tree;
    tree.file("a.lzh");
    tree.file("sub/b.lzh");
    RecordingArchiveCheck archive;
    Outcome result;
    {
        // The wake-up pipe takes two handles, the start folder one: none is left for "sub".
        const FewHandles few(3);
        result = run({"-j1", tree.root()}, archive);
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, tree.path("a.lzh") + ": OK\n");
    EXPECT_TRUE(
        result.err.starts_with("kestrow-check: '" + tree.path("sub") + "': Too many open files\n"))
        << result.err;
    EXPECT_NE(result.err.find("kestrow-check: 1 checked: 1 OK, 0 NG, 0 not found, 1 folder could "
                              "not be read ("),
              std::string::npos)
        << result.err;
}

// Runs kestrow-check as an unprivileged user when the tests run as root;
// returns the exit status, standard output and error (the summary's time cut
// off) and the named files' contents, each behind a line "== NAME".
std::optional<std::string> run_real_check_unprivileged(const std::vector<std::string>& args,
                                                       const TempTree& tree,
                                                       const std::vector<std::string>& files = {}) {
    return test_support::run_unprivileged(
        [&] {
            engine::LhaArchiveCheck archive;
            const Outcome result = run(args, archive);
            std::string text = "status " + std::to_string(result.status) + "\n== out\n" +
                               result.out + "== err\n" +
                               result.err.substr(0, result.err.rfind(" (")) + "\n";
            for (const std::string& file : files)
                text += "== " + file + "\n" + content_of(tree.path(file));
            return text;
        },
        {tree.root()});
}

TEST(ConsoleRun, FolderWithoutReadPermissionIsNamed) {
    TempTree tree;
    tree.file("closed/b.lzh");
    tree.file("open/a.lzh");
    std::filesystem::permissions(tree.path("closed"), std::filesystem::perms::none);
    const std::optional<std::string> seen = run_real_check_unprivileged({"-j1", tree.root()}, tree);
    std::filesystem::permissions(tree.path("closed"), std::filesystem::perms::owner_all);
    if (!seen) GTEST_SKIP() << test_support::kNoUnprivilegedUser;
    EXPECT_EQ(*seen,
              "status 1\n== out\n" + tree.path("open/a.lzh") +
                  ": NG (not an LHA archive)\n== err\nkestrow-check: '" + tree.path("closed") +
                  "': Permission denied\nkestrow-check: 1 checked: 0 OK, 1 NG, 0 not found, 1 "
                  "folder could not be read\n");
}

// An archive without read permission may well be sound: it is named like a
// folder that cannot be read and fails the run, stands in ALL, and is in no
// NG list, so that no delete command names it. The readable file beside it,
// no archive at all, is damaged.
TEST(ConsoleRun, ArchiveWithoutReadPermissionIsNamedAndNeverDeleted) {
    TempTree tree;
    tree.file("locked.lzh", "whatever is in it");
    tree.file("readable.lzh", "whatever is in it");
    std::filesystem::permissions(tree.path("locked.lzh"), std::filesystem::perms::none);
    const std::optional<std::string> seen = run_real_check_unprivileged(
        {"-j2", "--save-all", tree.path("all.txt"), "--save-ng", tree.path("ng.txt"), "--del-bat",
         tree.path("del.sh"), tree.path("locked.lzh"), tree.path("readable.lzh")},
        tree, {"all.txt", "ng.txt", "del.sh"});
    std::filesystem::permissions(tree.path("locked.lzh"), std::filesystem::perms::owner_read);
    if (!seen) GTEST_SKIP() << test_support::kNoUnprivilegedUser;
    const std::string locked = tree.path("locked.lzh");
    const std::string readable = tree.path("readable.lzh");
    EXPECT_EQ(*seen,
              "status 1\n== out\n" + readable + ": NG (not an LHA archive)\n== err\n" +
                  "kestrow-check: '" + locked + "': Permission denied\n" +
                  "kestrow-check: 1 checked: 0 OK, 1 NG, 0 not found, 1 archive could not be "
                  "opened\n== all.txt\n" +
                  locked + "\r\n" + readable + "\r\n== ng.txt\n" + readable +
                  "\r\n== del.sh\n#!/bin/sh\nrm -f -- '" + readable + "'\n");
}

// A device is never opened, never judged, and never offered for deletion.
TEST(ConsoleRun, DeviceIsNamedAndNeverDeleted) {
    TempTree tree;
    engine::LhaArchiveCheck archive;
    const Outcome result = run({"--del-bat", tree.path("del.sh"), "/dev/zero"}, archive);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("kestrow-check: '/dev/zero': not a regular file\n"))
        << result.err;
    EXPECT_EQ(content_of(tree.path("del.sh")), "#!/bin/sh\n");
}

// An archive that cannot be opened for want of handles is not damaged: it must
// never reach the NG list (and with it a delete batch).
TEST(ConsoleRun, RunningOutOfHandlesIsAnErrorOfTheRunNeverNg) {
#ifdef KESTROW_SANITIZED
    GTEST_SKIP() << "the sanitizers need file handles of their own to check calls";
#endif
    TempTree tree;
    tree.file("x.lzh", "whatever is in it");
    engine::LhaArchiveCheck archive;
    Outcome result;
    {
        const FewHandles few(2);  // the wake-up pipe only
        result = run({"-j1", tree.path("x.lzh")}, archive);
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("kestrow-check: '" + tree.path("x.lzh") +
                                       "': Too many open files\n"))
        << result.err;
    EXPECT_NE(result.err.find("0 checked: 0 OK, 0 NG"), std::string::npos) << result.err;
}
#endif

}  // namespace
}  // namespace kestrow::console
