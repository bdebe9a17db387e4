// The salvage folder on the real file system: new folders only, numbered
// names, nothing overwritten, no link followed, and names from hostile
// archives kept inside.
#include "salvage/salvage_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "salvage/safe_name.h"
#include "tests/engine/temp_tree.h"

namespace kestrow::salvage {
namespace {

namespace fs = std::filesystem;
using engine::testing::content_of;
using engine::testing::held_path;
using engine::testing::native_path;
using engine::testing::TempTree;
using Components = std::vector<std::string>;
using namespace std::string_literals;

// Borrows the memory of `text`, so the view is good only while that string lives; a temporary
// passed in lasts until the end of the full expression.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Writes `content` as a member named by `components` (folders, then the
// file); returns the path it was written as, '/' between names.
std::string write_member(SalvageFolder& folder, Components components, const std::string& content,
                         std::optional<std::int64_t> mtime = std::nullopt) {
    // `components` must not be empty. {"docs", "x.txt"} splits into the folder list {"docs"} and
    // the name "x.txt"; a single component leaves an empty list, which means the salvage folder
    // itself.
    const std::string name = components.back();
    components.pop_back();
    std::unique_ptr<MemberFile> file = folder.create(components);
    file->write(bytes_of(content));
    // The name is given only now, after the data, so a number needed to avoid a clash shows up in
    // the returned path and not earlier.
    std::string written = file->keep(name, mtime);
#ifdef _WIN32
    std::replace(written.begin(), written.end(), '\\', '/');
#endif
    return written;
}

// Every file below `root`, relative to it, '/' between names.
std::set<std::string> files_below(const std::string& root) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(native_path(root))) {
        // Folders are left out, so a tree holding nothing but folders gives an empty set.
        if (!entry.is_directory()) {
            std::string file = held_path(entry.path().lexically_relative(native_path(root)));
#ifdef _WIN32
            std::replace(file.begin(), file.end(), '\\', '/');
#endif
            files.insert(file);
        }
    }
    return files;
}

// The number goes before the last period, so "a.tar.gz" splits at ".gz". A period at the very
// start does not begin an extension: ".profile" is numbered at its end.
TEST(SalvageFolder, NumberedNames) {
    EXPECT_EQ(numbered_name("a.txt", 2), "a (2).txt");
    EXPECT_EQ(numbered_name("a.tar.gz", 3), "a.tar (3).gz");
    EXPECT_EQ(numbered_name("README", 2), "README (2)");
    EXPECT_EQ(numbered_name(".profile", 2), ".profile (2)");
}

// A number is usable only if both the folder and its report are free. "old.lzh" is taken as a
// folder and "old (2).lzh" by a report alone, so the run gets 3 for both.
TEST(SalvageFolder, AnEarlierRunsFolderIsNeverWrittenInto) {
    TempTree tree;
    tree.file("old.lzh/kept.txt", "earlier");
    tree.file("old (2).lzh.salvage.txt", "earlier report");
    SalvageFolder folder(tree.root(), "old.lzh");
    EXPECT_EQ(folder.name(), "old (3).lzh");
    write_member(folder, {"kept.txt"}, "new");
    folder.write_report("report");
    EXPECT_EQ(content_of(tree.path("old.lzh/kept.txt")), "earlier");
    EXPECT_EQ(content_of(tree.path("old (2).lzh.salvage.txt")), "earlier report");
    EXPECT_EQ(content_of(tree.path("old (3).lzh/kept.txt")), "new");
    EXPECT_EQ(content_of(tree.path("old (3).lzh.salvage.txt")), "report");
    // Number 2 was passed over because of its report, and no empty folder may be left from trying
    // it.
    EXPECT_FALSE(fs::exists(native_path(tree.path("old (2).lzh"))));
}

TEST(SalvageFolder, DuplicateAndPlantedNamesAreNumberedNotReplaced) {
    TempTree tree;
    SalvageFolder folder(tree.root(), "a.lzh");
    EXPECT_EQ(write_member(folder, {"docs", "x.txt"}, "one"), "docs/x.txt");
    EXPECT_EQ(write_member(folder, {"docs", "x.txt"}, "two"), "docs/x (2).txt");
    // Planted behind the back of the open SalvageFolder, so the clash can be found only on disk,
    // not from a list of names it has written itself.
    tree.file("a.lzh/docs/y.txt", "someone else's");
    EXPECT_EQ(write_member(folder, {"docs", "y.txt"}, "three"), "docs/y (2).txt");
    EXPECT_EQ(content_of(tree.path("a.lzh/docs/x.txt")), "one");
    EXPECT_EQ(content_of(tree.path("a.lzh/docs/x (2).txt")), "two");
    EXPECT_EQ(content_of(tree.path("a.lzh/docs/y.txt")), "someone else's");
    EXPECT_EQ(content_of(tree.path("a.lzh/docs/y (2).txt")), "three");
}

TEST(SalvageFolder, AFileNotKeptLeavesNothing) {
    TempTree tree;
    SalvageFolder folder(tree.root(), "a.lzh");
    {
        // Goes out of scope without keep(), which must discard the data. The folder "sub", made by
        // create(), stays.
        std::unique_ptr<MemberFile> file = folder.create({"sub"});
        file->write(bytes_of("half a member"));
    }
    EXPECT_TRUE(fs::is_directory(native_path(tree.path("a.lzh/sub"))));
    // Lists from the root of the tree, so that a leftover beside "a.lzh" would be found as well as
    // one in it.
    EXPECT_TRUE(files_below(tree.root()).empty());
}

TEST(SalvageFolder, KeepsTheModificationTimeAndMakesFolders) {
    TempTree tree;
    SalvageFolder folder(tree.root(), "a.lzh");
    write_member(folder, {"t.txt"}, "x", 946684800);  // 2000-01-01 00:00:00 UTC
    folder.make_folders({"empty", "below"});
    // The epoch of file_clock is left to the implementation, so the time is converted to the
    // system clock before it is compared with Unix seconds.
    const auto written = fs::last_write_time(native_path(tree.path("a.lzh/t.txt")));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    EXPECT_EQ(seconds.count(), 946684800);
    EXPECT_TRUE(fs::is_directory(native_path(tree.path("a.lzh/empty/below"))));
    EXPECT_GT(folder.free_space(), 0u);
}

// Once "x" is a file, a folder "x" becomes "x (2)". The choice is remembered: "z" joins "y" there
// and does not open an "x (3)".
TEST(SalvageFolder, AFileInAFoldersPlaceGetsANumberedFolder) {
    TempTree tree;
    SalvageFolder folder(tree.root(), "a.lzh");
    EXPECT_EQ(write_member(folder, {"x"}, "file"), "x");
    EXPECT_EQ(write_member(folder, {"x", "y"}, "below"), "x (2)/y");
    EXPECT_EQ(write_member(folder, {"x", "z"}, "beside"), "x (2)/z");
    EXPECT_EQ(content_of(tree.path("a.lzh/x")), "file");
    EXPECT_EQ(content_of(tree.path("a.lzh/x (2)/y")), "below");
    EXPECT_EQ(content_of(tree.path("a.lzh/x (2)/z")), "beside");
}

TEST(SalvageFolder, HostileNamesAllLandInside) {
    // Some of these clash on purpose. "." is written as the file "%2E", so "./..//", which needs a
    // folder of that name, has to go into a numbered one. The `s` suffix keeps the bytes after the
    // NUL, where a plain literal would end.
    std::vector<std::string> stored = {
        "../x",        "../../../x",   "/etc/x",  "C:\\x",
        "C:/x",        "CON",          "con.txt", "NUL.tar.gz",
        "a\0b"s,       "\x95\x5C.txt", "",        ".",
        "..",          "./..//",       "%2E%2E",  "\\\\host\\share\\x",
        "a\\..\\..\\b"};
#ifndef _WIN32
    // (The standard library's folder walk of the Windows build stops at paths
    // of 260 characters; the salvage itself writes longer ones.)
    stored.push_back(std::string(400, 'L'));
    // Puts an overlong component in the middle of a path, so that folders are cut as well as file
    // names.
    stored.push_back("d/" + std::string(300, 'e') + "/f");
#endif
    TempTree tree;
    tree.folder("out");
    std::set<std::string> written;
    {
        SalvageFolder folder(tree.path("out"), "hostile.lzh");
        for (const std::string& name : stored) {
            // Each member holds its own stored name as content, so two members landing on one path
            // would show when read back.
            const std::string relative =
                "out/hostile.lzh/" + write_member(folder, safe_components(name), name);
            written.insert(relative);
            EXPECT_EQ(content_of(tree.path(relative)), name);
        }
    }
    // Listed from above "out", so a file that climbed out of the salvage folder would appear here
    // and break the equality. The size check below adds that no two stored names shared a path.
    EXPECT_EQ(files_below(tree.root()), written);
    EXPECT_EQ(written.size(), stored.size());
}

#ifndef _WIN32
// A link planted where a folder or a file of the salvage goes is never
// followed: the member is given a numbered name beside it.
TEST(SalvageFolder, PlantedLinksAreNotFollowed) {
    TempTree tree;
    tree.folder("elsewhere");
    tree.file("victim.txt", "untouched");
    tree.folder("out");
    // Made before the links are planted: if "a.lzh" stood already, the salvage would take a
    // numbered folder and never meet them.
    SalvageFolder folder(tree.path("out"), "a.lzh");
    tree.link("out/a.lzh/docs", tree.path("elsewhere"));
    tree.link("out/a.lzh/victim.txt", tree.path("victim.txt"));
    EXPECT_EQ(write_member(folder, {"docs", "x"}, "in docs"), "docs (2)/x");
    // Lands in the same "docs (2)" as the member before it. The returned folder path ends in '/'.
    EXPECT_EQ(folder.make_folders({"docs", "sub"}), "docs (2)/sub/");
    EXPECT_EQ(write_member(folder, {"victim.txt"}, "salvaged"), "victim (2).txt");
    EXPECT_EQ(content_of(tree.path("victim.txt")), "untouched");
    EXPECT_TRUE(fs::is_empty(native_path(tree.path("elsewhere"))));
    EXPECT_EQ(content_of(tree.path("out/a.lzh/victim (2).txt")), "salvaged");
    EXPECT_EQ(content_of(tree.path("out/a.lzh/docs (2)/x")), "in docs");
}
#endif

// The target folder itself is not created: the constructor throws instead.
TEST(SalvageFolder, AMissingTargetIsAnError) {
    TempTree tree;
    EXPECT_THROW(SalvageFolder(tree.path("missing"), "a.lzh"), SalvageError);
}

}  // namespace
}  // namespace kestrow::salvage
