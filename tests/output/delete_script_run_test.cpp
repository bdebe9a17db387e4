// A generated delete script run by the real shell over awkward file names.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "output/list_files.h"
#include "tests/engine/temp_tree.h"

namespace kestrow::output {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempTree;

TEST(DeleteScriptRun, RemovesExactlyTheNgFiles) {
    TempTree tree;
    // Each damaged name has a sound neighbour that a sloppy quoting would hit.
    const std::vector<std::string> damaged = {
        "it's bad.lzh",
        "say \"no\".lzh",
        "two\nlines.lzh",
        "-rf",
        "$HOME.lzh",
        "`touch x`.lzh",
        "*",
        "\x83\x5C\x8C\x9F.lzh",
        "back\\slash.lzh",
        "50% off; ls.lzh",
        " lead space.lzh",
    };
    const std::vector<std::string> sound = {
        "it.lzh", "s bad.lzh", "two", "lines.lzh", "-rf keep", "keep.lzh", "\x83.lzh", "x",
    };
    std::vector<std::string> ng;
    for (const std::string& name : damaged) {
        tree.file("data/" + name);
        ng.push_back(tree.path("data/" + name));
    }
    for (const std::string& name : sound)
        tree.file("data/" + name);
    // This file lies one level down, where a stray * combined with -rf would reach it.
    tree.file("data/sub/inner.lzh");

    const std::string script = tree.path("LhaDel.sh");
    write_delete_file(script, ng);
    // Running inside data makes a word split off from a path, such as lines.lzh out of the name
    // with a line break, name a real neighbour there.
    const std::string command = "cd '" + tree.path("data") + "' && sh '" + script + "'";
    const int status = std::system(command.c_str());
    // The exit status has a meaning only if the shell ended by itself, so the test stops here
    // otherwise.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Comparing whole sets catches both a damaged file that survived and a sound one that was
    // lost, as well as files a name's text created.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(tree.path("data")))
        left.insert(entry.path().filename().string());
    std::set<std::string> expected(sound.begin(), sound.end());
    // The iterator does not descend, so sub counts as one entry and its content is checked
    // separately.
    expected.insert("sub");
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(fs::exists(tree.path("data/sub/inner.lzh")));
}

}  // namespace
}  // namespace kestrow::output
