// The list file and delete file writers on real files, failed writes included.
#include "output/list_files.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#else
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "output/output_error.h"
#include "tests/engine/temp_tree.h"
#ifdef _WIN32
#include "platform/wide_text.h"
#endif

namespace kestrow::output {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempTree;
using Lines = std::vector<std::string>;

std::string content_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // An empty file and one that cannot be opened both give an empty string here, so names_in is
    // what shows whether a file exists.
    content << in.rdbuf();
    return content.str();
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs `write` expecting OutputError with `fault`; returns it.
template <class Write>
OutputError failure_of(Write write, OutputFault fault) {
    // Only OutputError is caught; an exception of another type leaves this function and fails the
    // test on its own.
    try {
        write();
    } catch (const OutputError& error) {
        EXPECT_EQ(error.fault(), fault) << error.what();
        return error;
    }
    ADD_FAILURE() << "no error";
    // ADD_FAILURE does not end the function, and a fatal assertion cannot be used where a value is
    // returned, so the caller gets an error with an empty message and goes on.
    return OutputError(fault, "");
}

TEST(ListFiles, EveryLineAsHeldThenCrLf) {
    TempTree tree;
    struct Case {
        Lines lines;
        std::string content;
    };
    const Case cases[] = {
        {{}, ""},
        {{"/d/a.lzh"}, "/d/a.lzh\r\n"},
        {{"/d/a.lzh", "/d/gone.lzh:Not Found", "/d/b.lzh"},
         "/d/a.lzh\r\n/d/gone.lzh:Not Found\r\n/d/b.lzh\r\n"},
#ifndef _WIN32
        {{"/d/\x83\x5C\x8C\x9F.lzh", ""}, "/d/\x83\x5C\x8C\x9F.lzh\r\n\r\n"},  // not UTF-8
#else
        // Held in UTF-8, written in the ANSI code page (932 in the tests).
        {{"/d/\xE3\x82\xBD\xE6\xA4\x9C.lzh", ""}, "/d/\x83\x5C\x8C\x9F.lzh\r\n\r\n"},
#endif
    };
    for (const Case& c : cases) {
        // The cases share one target, so every write after the first also shows that the old
        // content is replaced and not added to.
        write_list_file(tree.path("list.txt"), c.lines);
        EXPECT_EQ(content_of(tree.path("list.txt")), c.content);
    }
    EXPECT_EQ(names_in(tree.root()), std::set<std::string>{"list.txt"});
}

TEST(ListFiles, DeleteFileIsABatchOrAShellScriptByItsName) {
    TempTree tree;
    const Lines ng = {R"(C:\A\X.LZH)", R"(C:\B C\50%.LZH)"};
    write_delete_file(tree.path("LhaDel.bat"), ng);
    EXPECT_EQ(content_of(tree.path("LhaDel.bat")),
              "del \"C:\\A\\X.LZH\"\r\ndel \"C:\\B C\\50%%.LZH\"\r\n");
    write_delete_file(tree.path("LhaDel.sh"), {"/d/it's.lzh", "/d/b.lzh"});
    EXPECT_EQ(content_of(tree.path("LhaDel.sh")),
              "#!/bin/sh\nrm -f -- '/d/it'\\''s.lzh'\nrm -f -- '/d/b.lzh'\n");

    write_delete_file(tree.path("empty.bat"), {});
    EXPECT_EQ(content_of(tree.path("empty.bat")), "");
    // Without paths a script still has its interpreter line, while a batch file has no opening
    // line at all.
    write_delete_file(tree.path("empty.sh"), {});
    EXPECT_EQ(content_of(tree.path("empty.sh")), "#!/bin/sh\n");
}

TEST(ListFiles, UnsafeLinesAreRefusedBeforeAnythingIsWritten) {
    TempTree tree;
    tree.file("old.txt", "old content");
    struct Case {
        bool batch;
        Lines lines;
        OutputFault fault;
    };
    // The same path gives a different fault by the kind of file: a line break is LineBreakInLine
    // in a list but UnsafeBatchPath in a batch file. Where a good line comes first, it shows that
    // the lines are checked before the first one is written.
    const Case cases[] = {
        {false, {"/d/a.lzh", "/d/two\nlines.lzh"}, OutputFault::LineBreakInLine},
        {false, {"/d/cr\r.lzh"}, OutputFault::LineBreakInLine},
        {true, {"/d/a.lzh", "/d/say \"x\".lzh"}, OutputFault::UnsafeBatchPath},
        {true, {"/d/two\nlines.lzh"}, OutputFault::UnsafeBatchPath},
        {true, {"/d/cr\r.lzh"}, OutputFault::UnsafeBatchPath},
    };
    for (const Case& c : cases) {
        // With old.txt the existing content must survive, and with new.txt no file may appear.
        for (const char* target : {"old.txt", "new.txt"}) {
            const OutputError error = failure_of(
                [&] {
                    if (c.batch) {
                        write_delete_file(tree.path(target), c.lines);
                    } else {
                        write_list_file(tree.path(target), c.lines);
                    }
                },
                c.fault);
            // For these faults path() is the refused line, not the target file; each case has that
            // line last.
            EXPECT_EQ(error.path(), c.lines.back());
            EXPECT_EQ(content_of(tree.path("old.txt")), "old content");
            EXPECT_EQ(names_in(tree.root()), std::set<std::string>{"old.txt"});
        }
    }
    // A script carries those names.
    write_delete_file(tree.path("ok.sh"), {"/d/say \"x\".lzh", "/d/two\nlines.lzh"});
    EXPECT_EQ(content_of(tree.path("ok.sh")),
              "#!/bin/sh\nrm -f -- '/d/say \"x\".lzh'\nrm -f -- '/d/two\nlines.lzh'\n");
}

#ifndef _WIN32
// Lets the process write files of at most `bytes` bytes while it lives; a
// longer write fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // The signal is ignored before the limit drops, since its default action would end the
        // process at the first write that is too long.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: the limit is lifted while the signal is still ignored, so no
        // write can meet the low limit with the old handler in place.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit previous_{};
    void (*old_handler_)(int) = nullptr;
};

TEST(ListFiles, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    TempTree tree;
    tree.file("LhaList.Txt", "old list\r\n");
    tree.file("LhaDel.bat", "old batch\r\n");
    // Each path has 54 bytes and takes 56 with CR LF, so the list needs 28,000 bytes, far above
    // the limit of 4096. The batch lines, 62 bytes each, need 31,000.
    const Lines lines(500, "/a/rather/long/path/to/an/archive/that/was/checked.lzh");
    {
        // The limit holds for the whole process, so its scope ends before the files are examined
        // and the last write is made.
        const FileSizeLimit limit(4096);
        const OutputError list_error = failure_of(
            [&] { write_list_file(tree.path("LhaList.Txt"), lines); }, OutputFault::Write);
        EXPECT_EQ(list_error.error_number(), EFBIG);
        // The error names the file the caller asked for, even if the bytes went to a temporary
        // file first.
        EXPECT_EQ(list_error.path(), tree.path("LhaList.Txt"));
        failure_of([&] { write_delete_file(tree.path("LhaDel.bat"), lines); }, OutputFault::Write);
    }
    EXPECT_EQ(content_of(tree.path("LhaList.Txt")), "old list\r\n");
    EXPECT_EQ(content_of(tree.path("LhaDel.bat")), "old batch\r\n");
    EXPECT_EQ(names_in(tree.root()), (std::set<std::string>{"LhaDel.bat", "LhaList.Txt"}));

    // Under the limit the same writer replaces the file.
    write_list_file(tree.path("LhaList.Txt"), {"new"});
    EXPECT_EQ(content_of(tree.path("LhaList.Txt")), "new\r\n");
}

#endif

TEST(ListFiles, FileThatCannotBeCreatedNamesItsPath) {
    TempTree tree;
    tree.folder("folder");
    tree.file("file", "keep");
    struct Case {
        std::string target;
        int error_number;
    };
    // The targets fail for different reasons: a parent folder that is missing, a folder in the
    // file's place, with and without a closing separator, and a parent that is a file. The numbers
    // are errno values on POSIX and system error codes on Windows.
    const Case cases[] = {
#ifndef _WIN32
        {tree.path("missing/LhaNG.Txt"), ENOENT},
        {tree.path("folder"), EISDIR},
        {tree.path("folder/"), EISDIR},
        {tree.path("file/x.txt"), ENOTDIR},
#else
        {tree.path("missing/LhaNG.Txt"), ERROR_PATH_NOT_FOUND},
        {tree.path("folder"), ERROR_ACCESS_DENIED},
        {tree.path("folder/"), ERROR_INVALID_NAME},
        {tree.path("file/x.txt"), ERROR_PATH_NOT_FOUND},
#endif
    };
    for (const Case& c : cases) {
        const OutputError error =
            failure_of([&] { write_list_file(c.target, {"x"}); }, OutputFault::Create);
        EXPECT_EQ(error.path(), c.target);
        EXPECT_EQ(error.error_number(), c.error_number) << c.target;
        EXPECT_NE(std::string(error.what()).find(c.target), std::string::npos) << error.what();
    }
    EXPECT_EQ(content_of(tree.path("file")), "keep");
    EXPECT_EQ(names_in(tree.root()), (std::set<std::string>{"file", "folder"}));
    // names_in looks at one level only, so a temporary file left inside the folder would show only
    // here.
    EXPECT_TRUE(fs::is_empty(tree.path("folder")));
}

#ifndef _WIN32
TEST(ListFiles, ReplacedFileKeepsItsPermissionsAndLinksAreFollowed) {
    TempTree tree;
    tree.file("kept.txt", "old");
    // 0640 differs from the 0644 that a new file gets under the common mask 022, so a replacement
    // created with default permissions would be noticed.
    fs::permissions(tree.path("kept.txt"), fs::perms(0640));
    write_list_file(tree.path("kept.txt"), {"new"});
    EXPECT_EQ(fs::status(tree.path("kept.txt")).permissions(), fs::perms(0640));

    // The mask belongs to the process, so it is fixed just for this write and then put back. A new
    // file gets 0666 without the bits of 022, which is 0644.
    const mode_t mask = umask(022);
    write_list_file(tree.path("fresh.txt"), {"new"});
    umask(mask);
    EXPECT_EQ(fs::status(tree.path("fresh.txt")).permissions(), fs::perms(0644));

    tree.file("real.txt", "old");
    tree.link("link.txt", "real.txt");
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave real.txt old; the next two checks rule out both.
    write_list_file(tree.path("link.txt"), {"through the link"});
    EXPECT_TRUE(fs::is_symlink(tree.path("link.txt")));
    EXPECT_EQ(content_of(tree.path("real.txt")), "through the link\r\n");
}
#else
TEST(ListFiles, AReadOnlyFileIsNotReplaced) {
    TempTree tree;
    tree.file("kept.txt", "old");
    const std::wstring kept = platform::widen(tree.path("kept.txt"));
    ASSERT_TRUE(SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    const OutputError error =
        failure_of([&] { write_list_file(tree.path("kept.txt"), {"new"}); }, OutputFault::Create);
    EXPECT_EQ(error.error_number(), ERROR_ACCESS_DENIED);
    // Windows does not delete a file while it is marked read-only, so the mark is cleared before
    // the tree goes away.
    SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(content_of(tree.path("kept.txt")), "old");
    EXPECT_EQ(names_in(tree.root()), std::set<std::string>{"kept.txt"});
}
#endif

}  // namespace
}  // namespace kestrow::output
