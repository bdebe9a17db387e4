// PathLookups against look_up() of each path whole.
#ifndef _WIN32
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_search.h"
#include "tests/engine/temp_tree.h"
#include "tests/support/unprivileged.h"

namespace kestrow::engine {
namespace {

using testing::CurrentFolder;
using testing::TempTree;
namespace fs = std::filesystem;

// What a lookup found, as one line to compare.
std::string told(const PathLookup& found) {
    if (found.folder) return "folder";
    if (!found.stamp) return "nothing";
    return "file " + std::to_string(found.stamp->size) + " " +
           std::to_string(found.stamp->modified_ns);
}

// Every path in turn, through one PathLookups, against look_up() of it whole:
// one line per path that differs.
std::string differences(PathLookups& lookups, const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        const std::string quick = told(lookups.look_up(path));
        const std::string whole = told(look_up(path));
        if (quick != whole) text += path + ": " + quick + " instead of " + whole + "\n";
    }
    return text;
}

// Paths in the order a list may give them: several in one folder, a folder
// left and come back to, names that are no file, folders and what no folder
// can be asked for by a last name.
TEST(PathLookups, TellWhatEachWholePathTells) {
    TempTree tree;
    tree.file("a/one.lzh", "1");
    tree.file("a/two.lzh", std::string(300, 'x'));
    tree.file("a/b/three.lzh", "");
    tree.file("top.lzh", "top");
    tree.folder("a/empty");
    std::vector<std::string> relative = {
        "a/one.lzh",     "a/two.lzh",      "a/missing.lzh", "a/b",
        "a/b/three.lzh", "a/one.lzh",      "a/empty",       "a/",
        "a/.",           "a/..",           "a/b/..",        "a//two.lzh",
        "a/./one.lzh",   "a/b/../two.lzh", "nowhere/x.lzh", "nowhere/y.lzh",
        "top.lzh/x",     "top.lzh",        "a/b/three.lzh",
    };
#ifndef _WIN32
    tree.file("a/-dash.lzh", "-");
    tree.file("a/line\nbreak.lzh", "nl");
    tree.file("a/\x83\x5c.lzh", "sjis");
    tree.link("a/to-file.lzh", "one.lzh");
    tree.link("a/to-folder", "b");
    tree.link("a/broken.lzh", "nowhere");
    tree.link("linked", "a/b");
    relative.insert(relative.end(),
                    {"a/-dash.lzh", "a/line\nbreak.lzh", "a/\x83\x5c.lzh", "a/to-file.lzh",
                     "a/to-folder", "a/to-folder/three.lzh", "a/broken.lzh", "linked/three.lzh",
                     "linked/../one.lzh", "linked/", "/", "/tmp", "a/one.lzh/"});
#endif
    std::vector<std::string> full;
    for (const std::string& path : relative)
        full.push_back(path.starts_with('/') ? path : tree.root() + "/" + path);
    PathLookups lookups;
    EXPECT_EQ(differences(lookups, full), "");
    // Relative to the current folder, a name alone included.
    const CurrentFolder here(tree.path("a"));
    relative.insert(relative.end(), {"one.lzh", "missing.lzh", "b", "b/three.lzh", "."});
    EXPECT_EQ(differences(lookups, relative), "");
}

// A lookup tells the file as it is now, not as an earlier lookup in the same
// folder saw it; once forgotten, a folder put in the place of another is seen.
TEST(PathLookups, SeeChangesBetweenLookups) {
    TempTree tree;
    tree.file("a/one.lzh", "1");
    tree.file("a/two.lzh", "2");
    PathLookups lookups;
    const std::string one = tree.path("a/one.lzh");
    const std::string two = tree.path("a/two.lzh");
    EXPECT_EQ(lookups.look_up(one).stamp->size, 1u);
    tree.file("a/one.lzh", "longer");
    EXPECT_EQ(lookups.look_up(one).stamp->size, 6u);
    fs::remove(testing::native_path(two));
    EXPECT_EQ(told(lookups.look_up(two)), "nothing");
    tree.file("a/two.lzh", "back");
    EXPECT_EQ(lookups.look_up(two).stamp->size, 4u);

    fs::rename(testing::native_path(tree.path("a")), testing::native_path(tree.path("old")));
    tree.file("a/one.lzh", "the new one");
    lookups.forget();
    EXPECT_EQ(lookups.look_up(one).stamp->size, 11u);
}

#ifndef _WIN32
// A folder that may be passed but not listed, and one that may be listed but
// not passed, tell what their whole paths tell.
TEST(PathLookups, FoldersWithoutPermissionTellWhatWholePathsTell) {
    TempTree tree;
    tree.file("pass-only/a.lzh");
    tree.file("list-only/b.lzh");
    tree.file("open/c.lzh");
    const std::optional<std::string> seen = test_support::run_unprivileged(
        [&] {
            fs::permissions(tree.path("pass-only"), fs::perms::owner_exec);
            fs::permissions(tree.path("list-only"), fs::perms::owner_read);
            PathLookups lookups;
            const std::string text =
                differences(lookups, {tree.path("pass-only/a.lzh"), tree.path("pass-only/none.lzh"),
                                      tree.path("list-only/b.lzh"), tree.path("open/c.lzh"),
                                      tree.path("list-only/b.lzh"), tree.path("pass-only/a.lzh")}) +
                told(lookups.look_up(tree.path("pass-only/a.lzh"))) + " " +
                told(lookups.look_up(tree.path("list-only/b.lzh")));
            fs::permissions(tree.path("pass-only"), fs::perms::owner_all);
            fs::permissions(tree.path("list-only"), fs::perms::owner_all);
            return text;
        },
        {tree.root()});
    if (!seen) GTEST_SKIP() << test_support::kNoUnprivilegedUser;
    EXPECT_TRUE(seen->starts_with("file 4 ")) << *seen;
    EXPECT_TRUE(seen->ends_with(" nothing")) << *seen;
}

// A path the system refuses as too long is not found by its last name
// either, although its folder alone could be opened.
TEST(PathLookups, PathTooLongForTheSystemIsNotFound) {
    TempTree tree;
    // Folders of 200 bytes and one shorter to reach 150 bytes below the
    // limit of a whole path; a name of 200 bytes in it goes beyond it.
    std::string folder = tree.root();
    const std::size_t length = PATH_MAX - 150;
    while (folder.size() + 1 + 200 < length)
        folder.append(1, '/').append(200, 'd');
    folder.append(1, '/');
    folder.append(length - folder.size(), 'e');
    fs::create_directories(folder);
    const std::string name(200, 'n');
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(handle, 0);
    const int file = openat(handle, name.c_str(), O_CREAT | O_WRONLY, 0644);
    EXPECT_GE(file, 0);
    close(file);
    const std::string path = folder + "/" + name;
    EXPECT_EQ(path.size(), static_cast<std::size_t>(PATH_MAX) + 51);
    PathLookups lookups;
    EXPECT_EQ(told(lookups.look_up(path)), "nothing");
    EXPECT_EQ(differences(lookups, {path, folder, path}), "");
    // Removed by its last name, which the removal of the whole tree cannot reach.
    EXPECT_EQ(unlinkat(handle, name.c_str(), 0), 0);
    close(handle);
}
#endif

}  // namespace
}  // namespace kestrow::engine
