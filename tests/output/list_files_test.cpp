// The list file and delete file writers on real files, failed writes included.
#include "output/list_files.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "output/output_error.h"
#include "tests/engine/temp_tree.h"

namespace kestrow::output {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempTree;
using Lines = std::vector<std::string>;

std::string content_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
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
    try {
        write();
    } catch (const OutputError& error) {
        EXPECT_EQ(error.fault(), fault) << error.what();
        return error;
    }
    ADD_FAILURE() << "no error";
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
        {{"/d/\x83\x5C\x8C\x9F.lzh", ""}, "/d/\x83\x5C\x8C\x9F.lzh\r\n\r\n"},  // not UTF-8
    };
    for (const Case& c : cases) {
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
    const Case cases[] = {
        {false, {"/d/a.lzh", "/d/two\nlines.lzh"}, OutputFault::LineBreakInLine},
        {false, {"/d/cr\r.lzh"}, OutputFault::LineBreakInLine},
        {true, {"/d/a.lzh", "/d/say \"x\".lzh"}, OutputFault::UnsafeBatchPath},
        {true, {"/d/two\nlines.lzh"}, OutputFault::UnsafeBatchPath},
        {true, {"/d/cr\r.lzh"}, OutputFault::UnsafeBatchPath},
    };
    for (const Case& c : cases) {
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

// Lets the process write files of at most `bytes` bytes while it lives; a
// longer write fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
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
    const Lines lines(500, "/a/rather/long/path/to/an/archive/that/was/checked.lzh");
    {
        const FileSizeLimit limit(4096);
        const OutputError list_error = failure_of(
            [&] { write_list_file(tree.path("LhaList.Txt"), lines); }, OutputFault::Write);
        EXPECT_EQ(list_error.error_number(), EFBIG);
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

TEST(ListFiles, FileThatCannotBeCreatedNamesItsPath) {
    TempTree tree;
    tree.folder("folder");
    tree.file("file", "keep");
    struct Case {
        std::string target;
        int error_number;
    };
    const Case cases[] = {
        {tree.path("missing/LhaNG.Txt"), ENOENT},
        {tree.path("folder"), EISDIR},
        {tree.path("folder/"), EISDIR},
        {tree.path("file/x.txt"), ENOTDIR},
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
    EXPECT_TRUE(fs::is_empty(tree.path("folder")));
}

TEST(ListFiles, ReplacedFileKeepsItsPermissionsAndLinksAreFollowed) {
    TempTree tree;
    tree.file("kept.txt", "old");
    fs::permissions(tree.path("kept.txt"), fs::perms(0640));
    write_list_file(tree.path("kept.txt"), {"new"});
    EXPECT_EQ(fs::status(tree.path("kept.txt")).permissions(), fs::perms(0640));

    const mode_t mask = umask(022);
    write_list_file(tree.path("fresh.txt"), {"new"});
    umask(mask);
    EXPECT_EQ(fs::status(tree.path("fresh.txt")).permissions(), fs::perms(0644));

    tree.file("real.txt", "old");
    tree.link("link.txt", "real.txt");
    write_list_file(tree.path("link.txt"), {"through the link"});
    EXPECT_TRUE(fs::is_symlink(tree.path("link.txt")));
    EXPECT_EQ(content_of(tree.path("real.txt")), "through the link\r\n");
}

}  // namespace
}  // namespace kestrow::output
