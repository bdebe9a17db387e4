// A delete batch written by the tool and run by the real command processor
// (cmd /c) over names that a sloppy batch would get wrong.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "output/list_files.h"
#include "platform/wide_text.h"
#include "tests/windows/windows_test_support.h"

namespace kestrow::windows_testing {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempTree;

// Runs `command` through cmd /c in `folder`; returns its exit code.
DWORD run_cmd(const std::string& command, const std::string& folder) {
    std::wstring line = L"cmd.exe /c " + platform::widen(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        platform::widen(folder).c_str(), &startup, &process)) {
        ADD_FAILURE() << "cannot start cmd.exe: error " << GetLastError();
        return MAXDWORD;
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = MAXDWORD;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

TEST(BatchRun, RemovesExactlyTheNgFiles) {
    TempTree tree;
    // Each damaged name has sound neighbours that a batch taking it apart
    // (at %, &, ^, a blank or a 0x5C second byte) would hit.
    const std::vector<std::string> damaged = {
        "50% off.lzh",
        "%PATH%.lzh",
        "a & b.lzh",
        "x^y.lzh",
        " lead and  double spaces .lzh",
        "\xE8\xA1\xA8.lzh",               // 表
        "\xE3\x82\xBD^\xE8\x83\xBD.lzh",  // ソ^能
        "(paren) !bang!.lzh",
    };
    // One-character names too: a name lost to the code page's '?' would
    // match them as a wildcard.
    const std::vector<std::string> sound = {
        "50.lzh",   "off.lzh",  "PATH.lzh",          "a.lzh", "b.lzh", "xy.lzh", "x.lzh", "y.lzh",
        "lead.lzh", "keep.lzh", "\xE8\xA1\xA8x.lzh",
    };
    std::vector<std::string> ng;
    for (const std::string& name : damaged) {
        tree.file("data/" + name);
        ng.push_back(tree.path("data/" + name));
    }
    for (const std::string& name : sound)
        tree.file("data/" + name);
    tree.file("data/sub/inner.lzh");

    const std::string batch = tree.path("LhaDel.bat");
    output::write_delete_file(batch, ng);
    EXPECT_EQ(run_cmd("\"" + batch + "\"", tree.path("data")), 0u);

    std::set<std::string> left;
    for (const auto& entry :
         fs::directory_iterator(engine::testing::native_path(tree.path("data"))))
        left.insert(engine::testing::held_path(entry.path().filename()));
    std::set<std::string> expected(sound.begin(), sound.end());
    expected.insert("sub");
    EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace kestrow::windows_testing
