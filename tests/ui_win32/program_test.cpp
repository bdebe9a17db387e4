// The window program itself, started as the system starts it, with one
// command line: what it makes of the line is read from its window by
// messages (the folder in edtDir, the mask, the lines the lists count, the
// message that ends a check), from this separate process.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/wide_text.h"
#include "tests/engine/temp_tree.h"
#include "ui_win32/form_layout.h"

namespace kestrow::ui_win32::testing {
namespace {

using engine::testing::TempTree;

constexpr DWORD kAnswerTime = 10000;  // ms a window of the program has to answer a message

// Sends `message` to `window` of the other process; its answer, or 0 when none came.
LRESULT ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kAnswerTime, &answer);
    return static_cast<LRESULT>(answer);
}

std::string text_of(HWND window) {
    wchar_t text[1024] = {};
    ask(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return platform::narrow(text);
}

// The program's shown top window of the class `window_class`, or null.
HWND find_window(DWORD process, const wchar_t* window_class) {
    struct Search {
        DWORD process;
        const wchar_t* window_class;
        HWND found = nullptr;
    } search{process, window_class};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (owner != wanted.process || std::wstring(name) != wanted.window_class ||
                !IsWindowVisible(window)) {
                return TRUE;
            }
            wanted.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// kestrow.exe running with a command line, ended when the test is over.
class Program {
public:
    Program(const std::wstring& arguments, const std::string& current_folder) {
        std::wstring line = L"\"" + platform::widen(KESTROW_WINDOW_PROGRAM) + L"\" " + arguments;
        STARTUPINFOW start{};
        start.cb = sizeof start;
        started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  platform::widen(current_folder).c_str(), &start, &process_);
    }
    ~Program() {
        if (!started_) return;
        if (HWND box = find_window(process_.dwProcessId, L"#32770"))
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (main_ != nullptr) PostMessageW(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 60000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits for `done`, polling while the program runs; false when the
    // program ended first or a minute went by.
    bool wait_until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (!started_ || std::chrono::steady_clock::now() > end) return false;
            if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) return false;
        }
        return true;
    }

    // Waits for the main window to show.
    bool shown() {
        return wait_until([this] {
            main_ = find_window(process_.dwProcessId, L"TForm1");
            return main_ != nullptr;
        });
    }

    // The message box the program shows now: its text, or "" when there is none.
    std::string message() const {
        HWND box = find_window(process_.dwProcessId, L"#32770");
        if (box == nullptr) return "";
        return text_of(GetWindow(box, GW_CHILD));
    }

    std::string text(ControlId id) const { return text_of(GetDlgItem(main_, id)); }
    LRESULT lines(ControlId list) const { return ask(GetDlgItem(main_, list), LVM_GETITEMCOUNT); }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HWND main_ = nullptr;
};

// A Japanese-named folder with spaces, holding two archives, one in a sub-folder, and a text.
struct Folder {
    Folder() {
        tree.file("表 ソ 箱/a.lzh");
        tree.file("表 ソ 箱/sub/b.lzh");
        tree.file("表 ソ 箱/notes.txt");
        tree.folder("empty");
    }
    std::wstring path(const std::string& relative) const {
        return platform::widen(tree.path(relative));
    }
    TempTree tree;
};

TEST(Program, AFolderOnTheCommandLineIsCheckedAtOnce) {
    Folder folder;
    const std::wstring named = folder.path("表 ソ 箱");
    struct Case {
        std::wstring arguments;
        std::string mask;
        LRESULT lines;
    };
    const Case cases[] = {
        {L"\"" + named + L"\"", "*.lzh", 2},
        {L"\"" + named + L"\" *.*", "*.*", 3},
        // Quotation marks inside a word keep its spaces; a backslash before
        // one is no escape, as it would be to the C run-time library.
        {platform::widen(folder.tree.root()) + L"\\\"表 ソ 箱\"", "*.lzh", 2},
        {L"\"" + named + L"\\\" \"*.txt\"", "*.txt", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::narrow(c.arguments));
        Program program(c.arguments, folder.tree.path("empty"));
        ASSERT_TRUE(program.shown());
        ASSERT_TRUE(program.wait_until([&] { return !program.message().empty(); }));
        EXPECT_EQ(program.message(), "終了しました");
        EXPECT_EQ(platform::widen(program.text(edtDir)).rfind(named, 0), 0u);
        EXPECT_EQ(program.text(cbExt), c.mask);
        EXPECT_EQ(program.lines(lbList1), c.lines);
    }
}

TEST(Program, AFileOnTheCommandLineIsCheckedBeforeTheWindowShows) {
    Folder folder;
    Program program(L"\"" + folder.path("表 ソ 箱/sub/b.lzh") + L"\"", folder.tree.root());
    ASSERT_TRUE(program.shown());
    EXPECT_EQ(program.lines(lbList1), 1);
    EXPECT_EQ(program.text(edtDir), "");
    EXPECT_EQ(program.message(), "");
}

TEST(Program, WithoutArgumentsEdtDirShowsTheCurrentFolderAndNothingIsChecked) {
    Folder folder;
    Program program(L"", folder.tree.path("表 ソ 箱"));
    ASSERT_TRUE(program.shown());
    ASSERT_TRUE(program.wait_until([&] { return !program.text(edtDir).empty(); }));
    EXPECT_EQ(program.text(edtDir), folder.tree.path("表 ソ 箱"));
    EXPECT_EQ(program.lines(lbList1), 0);
    EXPECT_EQ(program.message(), "");
}

}  // namespace
}  // namespace kestrow::ui_win32::testing
