// Reaching files on Windows: paths beyond 260 characters, folder links that
// lead back up, hidden and system entries, and archives that another program
// holds open or locked.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/file_search.h"
#include "platform/wide_text.h"
#include "tests/windows/windows_test_support.h"

namespace kestrow::windows_testing {
namespace {

using engine::testing::TempTree;

std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(FileAccess, PathsLongerThan260CharactersAreScannedAndChecked) {
    TempTree tree;
    std::string relative;
    for (int level = 0; level < 6; ++level)
        relative += std::string(50, static_cast<char>('a' + level)) + "/";
    relative += "deep.lzh";
    tree.file(relative, sound_archive());
    const std::string deep = tree.path(relative);
    ASSERT_GT(deep.size(), 300u);

    const ConsoleRun scan = run_checker({tree.root()});
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_EQ(lines_of(scan.out), std::vector<std::string>{deep + ": OK"});

    const ConsoleRun named = run_checker({deep});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(lines_of(named.out), std::vector<std::string>{deep + ": OK"});
}

// The two kinds of folder link: a symbolic link (which needs a privilege on
// Windows) and a junction (which any user may make).
enum class FolderLink { Symbolic, Junction };

// A junction at `link` (a new folder) to the folder `target`, a full path.
bool make_junction(const std::wstring& link, std::wstring target) {
    if (target.starts_with(L"\\\\?\\")) target.erase(0, 4);
    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    const std::unique_ptr<void, decltype(&CloseHandle)> folder(
        CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
        &CloseHandle);
    if (folder.get() == INVALID_HANDLE_VALUE) return false;
    // A mount point's reparse data: the target as the system reads it
    // ("\??\" form) and as it is shown, each ended by a NUL.
    const std::wstring substitute = L"\\??\\" + target;
    const std::size_t names = (substitute.size() + 1 + target.size() + 1) * sizeof(wchar_t);
    struct MountPoint {
        DWORD tag;
        WORD data_length;
        WORD reserved;
        WORD substitute_offset, substitute_length, print_offset, print_length;
    };
    std::vector<char> data(sizeof(MountPoint) + names);
    MountPoint head{IO_REPARSE_TAG_MOUNT_POINT,
                    static_cast<WORD>(data.size() - 8),
                    0,
                    0,
                    static_cast<WORD>(substitute.size() * sizeof(wchar_t)),
                    static_cast<WORD>((substitute.size() + 1) * sizeof(wchar_t)),
                    static_cast<WORD>(target.size() * sizeof(wchar_t))};
    std::memcpy(data.data(), &head, sizeof head);
    std::memcpy(data.data() + sizeof head, substitute.c_str(),
                (substitute.size() + 1) * sizeof(wchar_t));
    std::memcpy(data.data() + sizeof head + head.print_offset, target.c_str(),
                (target.size() + 1) * sizeof(wchar_t));
    DWORD returned = 0;
    return DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, data.data(),
                           static_cast<DWORD>(data.size()), nullptr, 0, &returned, nullptr);
}

class FolderLinks : public ::testing::TestWithParam<FolderLink> {};

TEST_P(FolderLinks, AFolderLinkBackUpIsEnteredOnce) {
    TempTree tree;
    tree.file("a/x.lzh", sound_archive());
    tree.file("b/y.lzh", sound_archive());
    const std::pair<const char*, const char*> links[] = {{"a/up", "."}, {"a/to-b", "b"}};
    for (const auto& [link, target] : links) {
        const std::wstring from = platform::widen(tree.path(link));
        const std::wstring to = platform::win32_path(tree.path(target));
        const bool made =
            GetParam() == FolderLink::Symbolic
                ? CreateSymbolicLinkW(from.c_str(), to.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0
                : make_junction(from, to);
        // Wine 8.0 makes no junctions (ERROR_INVALID_PARAMETER).
        if (!made)
            GTEST_SKIP() << "this system makes no such links (error " << GetLastError() << ")";
    }
    if (!engine::names_existing_file(tree.path("a/up/a/x.lzh")) ||
        !engine::names_existing_file(tree.path("a/to-b/y.lzh"))) {
        // Wine 8.0 answers success for a symbolic link and makes nothing.
        GTEST_SKIP() << "this system's folder links lead nowhere";
    }

    const ConsoleRun run = run_checker({tree.root()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The link back up leads to a folder being listed: not entered. The link
    // to a sibling is a folder like any other.
    EXPECT_EQ(sorted(lines_of(run.out)),
              sorted({tree.path("a/x.lzh") + ": OK", tree.path("b/y.lzh") + ": OK",
                      tree.path("a/to-b/y.lzh") + ": OK"}));
}

INSTANTIATE_TEST_SUITE_P(FileAccess, FolderLinks,
                         ::testing::Values(FolderLink::Symbolic, FolderLink::Junction),
                         [](const ::testing::TestParamInfo<FolderLink>& kind) {
                             return kind.param == FolderLink::Symbolic ? "SymbolicLink"
                                                                       : "Junction";
                         });

// What tells a folder reached twice: the same folder by two names has one
// identity, another folder another. Under wine the drive C: is a folder of
// the host's file system, which the drive Z: shows too: two names of one
// folder, as a link gives.
TEST(FileAccess, AFolderHasOneIdentityUnderEveryName) {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr) GTEST_SKIP() << "not under wine: no second name known for a folder";
    TempTree tree;
    tree.folder("a");
    tree.folder("b");
    const std::string on_c = tree.path("a");
    ASSERT_TRUE(on_c.starts_with("C:\\")) << on_c;
    const std::string on_z = std::string("Z:") + prefix + "/drive_c/" + on_c.substr(3);
    ASSERT_TRUE(engine::names_existing_folder(on_z)) << on_z;

    const engine::FolderSearch by_c(on_c + "\\*.*");
    const engine::FolderSearch by_z(on_z + "\\*.*");
    const engine::FolderSearch other(tree.path("b") + "\\*.*");
    ASSERT_TRUE(by_c.is_open() && by_z.is_open() && other.is_open());
    EXPECT_EQ(by_c.identity(), by_z.identity());
    EXPECT_NE(by_c.identity(), other.identity());
}

TEST(FileAccess, HiddenAndSystemEntriesAreFound) {
    TempTree tree;
    tree.file("hidden.lzh", sound_archive());
    tree.file("system.lzh", sound_archive());
    tree.file("secret/inner.lzh", sound_archive());
    const std::pair<const char*, DWORD> marks[] = {
        {"hidden.lzh", FILE_ATTRIBUTE_HIDDEN},
        {"system.lzh", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN},
        {"secret", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY},
    };
    for (const auto& [name, attributes] : marks) {
        const std::wstring path = platform::widen(tree.path(name));
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes)) << name;
        ASSERT_EQ(GetFileAttributesW(path.c_str()) & attributes, attributes) << name;
    }
    const ConsoleRun run = run_checker({tree.root()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sorted(lines_of(run.out)),
              sorted({tree.path("hidden.lzh") + ": OK", tree.path("system.lzh") + ": OK",
                      tree.path("secret/inner.lzh") + ": OK"}));
}

// A handle on `path` held as another program would hold it.
class HeldFile {
public:
    HeldFile(const std::string& path, DWORD access, DWORD share)
        : handle_(CreateFileW(platform::widen(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

TEST(FileAccess, AnArchiveOthersWriteWhileSharingIsChecked) {
    TempTree tree;
    tree.file("shared.lzh", sound_archive());
    // Another program writing the file, letting others read and write it.
    const HeldFile writer(tree.path("shared.lzh"), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(writer.get(), INVALID_HANDLE_VALUE);
    const ConsoleRun run = run_checker({tree.path("shared.lzh")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines_of(run.out), std::vector<std::string>{tree.path("shared.lzh") + ": OK"});
}

// Whether another handle opened for reading, sharing everything, can read
// the first byte of `path`.
bool reads_through_another_handle(const std::string& path) {
    const HeldFile reader(path, GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    char byte = 0;
    DWORD got = 0;
    return reader.get() != INVALID_HANDLE_VALUE &&
           ReadFile(reader.get(), &byte, 1, &got, nullptr) && got == 1;
}

// A way another program holds an archive.
struct Held {
    const char* what;
    std::function<bool(const std::string& path, std::unique_ptr<HeldFile>& held)> hold;
};

TEST(FileAccess, AnArchiveHeldWithoutSharingOrLockedIsNeverNg) {
    const Held cases[] = {
        {"opened without sharing",
         [](const std::string& path, std::unique_ptr<HeldFile>& held) {
             held = std::make_unique<HeldFile>(path, GENERIC_READ, 0);
             return held->get() != INVALID_HANDLE_VALUE;
         }},
        {"locked whole",
         [](const std::string& path, std::unique_ptr<HeldFile>& held) {
             held = std::make_unique<HeldFile>(path, GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE);
             OVERLAPPED from_start{};
             return held->get() != INVALID_HANDLE_VALUE &&
                    LockFileEx(held->get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                               MAXDWORD, MAXDWORD, &from_start);
         }},
    };
    for (const Held& c : cases) {
        TempTree tree;
        tree.file("held.lzh", sound_archive());
        std::unique_ptr<HeldFile> held;
        ASSERT_TRUE(c.hold(tree.path("held.lzh"), held)) << c.what;
        if (reads_through_another_handle(tree.path("held.lzh"))) {
            // Wine keeps byte-range locks among writers only.
            std::cout << c.what << ": this system lets a reader through; not tested\n";
            continue;
        }
        const std::string ng = tree.path("ng.txt");
        const ConsoleRun run = run_checker({tree.root(), "--save-ng", ng});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.out.find(": NG"), std::string::npos) << c.what << ": " << run.out;
        EXPECT_NE(run.err.find(tree.path("held.lzh")), std::string::npos)
            << c.what << ": " << run.err;
        EXPECT_EQ(engine::testing::content_of(ng), "") << c.what;
    }
}

}  // namespace
}  // namespace kestrow::windows_testing
