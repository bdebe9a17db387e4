// kestrow-check's list files and delete batch, on real files.
#include "app/console/console_run.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/temp_tree.h"

namespace kestrow::console {
namespace {

namespace fs = std::filesystem;
using engine::testing::content_of;
using engine::testing::CurrentFolder;
using engine::testing::RecordingArchiveCheck;
using engine::testing::TempTree;

struct Outcome {
    int status = -1;
    std::string err;
    std::size_t checked = 0;  // archive tests made
};

Outcome run(const std::vector<std::string>& args) {
    RecordingArchiveCheck archive;
    std::ostringstream out, err;
    const int status = run_console(args, archive, out, err);
    return {status, err.str(), archive.paths().size()};
}

TEST(ConsoleSave, ListsAndDeleteFilesAsTheWindowWritesThem) {
    TempTree tree;
    tree.file("in/a.lzh");
    tree.file("in/b bad 50%.lzh");
    tree.file("in/it's bad.lzh");
    const std::string missing = tree.path("in/gone.lzh");
    // The second round writes to the same four files, so exact comparison also shows that old
    // content is replaced, not appended to, and that three jobs keep the order one job gives.
    for (const char* jobs : {"-j1", "-j3"}) {
        SCOPED_TRACE(jobs);
        const Outcome result =
            run({jobs, "--save-all", tree.path("all.txt"), "--save-ok", tree.path("ok.txt"),
                 "--save-ng", tree.path("ng.txt"), "--del-bat", tree.path("del.bat"),
                 tree.path("in/a.lzh"), tree.path("in/b bad 50%.lzh"), missing,
                 tree.path("in/it's bad.lzh")});
        EXPECT_EQ(result.status, 1) << result.err;
        // Lines follow the order of the arguments. The missing archive holds its place with a
        // suffix, and it is in none of the other three files.
        EXPECT_EQ(content_of(tree.path("all.txt")),
                  tree.path("in/a.lzh\r\n") + tree.path("in/b bad 50%.lzh\r\n") + missing +
                      ":Not Found\r\n" + tree.path("in/it's bad.lzh\r\n"));
        EXPECT_EQ(content_of(tree.path("ok.txt")), tree.path("in/a.lzh\r\n"));
        EXPECT_EQ(content_of(tree.path("ng.txt")),
                  tree.path("in/b bad 50%.lzh\r\n") + tree.path("in/it's bad.lzh\r\n"));
        // A batch file reads % as the start of a variable, so a literal one is doubled: "50%.lzh"
        // becomes "50%%.lzh". The temp folder's own path is expected unchanged, so it must hold no
        // %.
        EXPECT_EQ(content_of(tree.path("del.bat")),
                  "del \"" + tree.path("in/b bad 50%%.lzh\"\r\n") + "del \"" +
                      tree.path("in/it's bad.lzh\"\r\n"));
    }
    EXPECT_EQ(run({"--del-bat", tree.path("del.sh"), tree.path("in/it's bad.lzh")}).status, 1);
    // The .sh name gives a shell script with plain newlines, though the option is the same. Inside
    // single quotes an apostrophe has to close the quote, be escaped and open it again: it's
    // becomes it'\''s. The -- keeps rm from reading a path as an option.
    EXPECT_EQ(content_of(tree.path("del.sh")),
              "#!/bin/sh\nrm -f -- '" + tree.path("in/it'\\''s bad.lzh'\n"));
}

#ifndef _WIN32
// A relative folder gives relative lines, but the delete commands name the
// archives checked, wherever the script is run from.
TEST(ConsoleSave, DeleteFilesOfARelativeFolderNameAbsolutePaths) {
    TempTree tree;
    const std::vector<std::string> names = {"rel/x-bad.lzh", "rel/sub/y-bad.lzh", "rel/ok.lzh"};
    // The same names under "elsewhere" are decoys: a script with relative commands would delete
    // those instead.
    for (const std::string& name : names) {
        tree.file("work/" + name);
        tree.file("elsewhere/" + name);
    }
    {
        // "ng.txt", "../del.sh" and "rel" are resolved against "work", which puts the script at
        // the root of the tree, where "../del.sh" finds it from "elsewhere" too.
        const CurrentFolder here(tree.path("work"));
        EXPECT_EQ(run({"--save-ng", "ng.txt", "--del-bat", "../del.sh", "rel"}).status, 1);
        EXPECT_EQ(run({"--del-bat", "del.bat", "rel"}).status, 1);
    }
    const std::string ng = content_of(tree.path("work/ng.txt"));
    // The order in which a folder's entries are read is not fixed, so either order passes. The
    // batch file is searched for single lines for the same reason.
    EXPECT_TRUE(ng == "rel/x-bad.lzh\r\nrel/sub/y-bad.lzh\r\n" ||
                ng == "rel/sub/y-bad.lzh\r\nrel/x-bad.lzh\r\n")
        << ng;
    const std::string bat = content_of(tree.path("work/del.bat"));
    for (const char* name : {"rel/x-bad.lzh", "rel/sub/y-bad.lzh"}) {
        EXPECT_NE(bat.find("del \"" + tree.path("work/") + name + "\"\r\n"), std::string::npos)
            << bat;
    }

    const std::string command = "cd '" + tree.path("elsewhere") + "' && sh ../del.sh";
    const int status = std::system(command.c_str());
    // WEXITSTATUS means something only after a normal exit, so this has to be asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // All decoys stay, and under "work" just the sound archive is left.
    for (const std::string& name : names) {
        EXPECT_TRUE(fs::exists(tree.path("elsewhere/" + name))) << name;
        EXPECT_EQ(fs::exists(tree.path("work/" + name)), name == "rel/ok.lzh") << name;
    }
}

TEST(ConsoleSave, FileThatCannotBeWrittenIsAnErrorAndOldFilesStay) {
    TempTree tree;
    // A double quote in a name cannot be put inside the quotes of a del command, so this NG
    // archive makes the batch file fail on its content.
    tree.file("in/say \"x\" bad.lzh");
    tree.file("in/good.lzh");
    tree.file("del.bat", "old\r\n");

    // A target that cannot be written is found out before anything is checked.
    const struct {
        std::string target;
        std::string reason;
    } early[] = {
        {tree.path("no/all.txt"), "No such file or directory"},
        {tree.path("in"), "Is a directory"},
        {tree.path("in/good.lzh/x.txt"), "Not a directory"},
    };
    // The good target comes first on the command line, yet no ng.txt may be left behind when the
    // second target fails, and no archive may have been checked.
    for (const auto& [target, reason] : early) {
        const Outcome result =
            run({"--save-ng", tree.path("ng.txt"), "--save-all", target, tree.path("in/good.lzh")});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "kestrow-check: cannot create '" + target + "': " + reason + "\n");
        EXPECT_EQ(result.checked, 0u);
        EXPECT_FALSE(fs::exists(tree.path("ng.txt")));
    }

    // One that fails on its content: the others are written, the summary stays.
    const Outcome unsafe =
        run({"--del-bat", tree.path("del.bat"), "--save-ng", tree.path("ng.txt"), tree.path("in")});
    // The failed write gives 2, where NG archives alone give 1.
    EXPECT_EQ(unsafe.status, 2);
    EXPECT_NE(unsafe.err.find("kestrow-check: cannot write a delete command for '" +
                              tree.path("in/say \"x\" bad.lzh") + "'"),
              std::string::npos)
        << unsafe.err;
    EXPECT_NE(unsafe.err.find("\nkestrow-check: 2 checked: 1 OK, 1 NG, 0 not found ("),
              std::string::npos)
        << unsafe.err;
    // The old script is kept whole, not cut short or half written, while the list named after it
    // on the command line is still written.
    EXPECT_EQ(content_of(tree.path("del.bat")), "old\r\n");
    EXPECT_EQ(content_of(tree.path("ng.txt")), tree.path("in/say \"x\" bad.lzh\r\n"));
}
#endif

}  // namespace
}  // namespace kestrow::console
