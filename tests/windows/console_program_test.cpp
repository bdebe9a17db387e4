// kestrow-check.exe itself: arguments in any script reach it whole, and its
// output, redirected to a file, is UTF-8.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/wide_text.h"
#include "tests/windows/windows_test_support.h"

namespace kestrow::windows_testing {
namespace {

using engine::testing::TempTree;

// Runs kestrow-check.exe with `arguments`, standard output and error to
// `out_file`; returns its exit code.
DWORD run_program(const std::string& arguments, const std::string& out_file) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE out = CreateFileW(platform::widen(out_file).c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return MAXDWORD;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring line =
        L"\"" + platform::widen(KESTROW_CHECK_EXE) + L"\" " + platform::widen(arguments);
    PROCESS_INFORMATION process{};
    DWORD code = MAXDWORD;
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    return code;
}

TEST(ConsoleProgram, RedirectedOutputIsUtf8WhateverTheCodePage) {
    TempTree tree;
    const std::string hyo = tree.path("\xE8\xA1\xA8.lzh");                   // 表
    const std::string han = tree.path("\xED\x95\x9C \xF0\x9F\x98\x80.lzh");  // 한 and an emoji
    tree.file("\xE8\xA1\xA8.lzh", sound_archive());
    tree.file("\xED\x95\x9C \xF0\x9F\x98\x80.lzh", damaged_archive());
    const std::string out = tree.path("out.txt");

    EXPECT_EQ(run_program("-j1 \"" + hyo + "\" \"" + han + "\"", out), 1u);
    const std::vector<std::string> lines = lines_of(engine::testing::content_of(out));
    ASSERT_GE(lines.size(), 3u) << engine::testing::content_of(out);
    EXPECT_EQ(lines[0], hyo + ": OK");
    EXPECT_EQ(lines[1].substr(0, han.size() + 6), han + ": NG (");
    // The summary in the interface language, Japanese under the tests' wine.
    EXPECT_NE(lines.back().find("2 \xE4\xBB\xB6\xE6\xA4\x9C\xE6\x9F\xBB: OK 1\xE3\x80\x81NG 1"),
              std::string::npos)
        << lines.back();
}

}  // namespace
}  // namespace kestrow::windows_testing
