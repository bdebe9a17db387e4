// Starts the window as the program does, in the user's interface language,
// and reads its texts: window_language_test ja|en (the texts expected).
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/ui_win32/test_window.h"
#include "ui_win32/window_language.h"

namespace {

using namespace kestrow;
using ui_win32::testing::TestWindow;

// The texts expected to differ between the two languages: btnStart's caption, the message that
// ends a check and the folder chooser's caption.
struct Texts {
    std::string start;
    std::string finished;
    std::string chooser;
};

const Texts kJapanese = {"検査開始", "終了しました", "ﾃﾞｨﾚｸﾄﾘの選択"};
const Texts kEnglish = {"Start", "The check has finished", "Choose a Folder"};

// Raised by expect for each mismatch; main turns it into the summary and the exit status.
int failures = 0;

void expect(const char* what, const std::string& shown, const std::string& expected) {
    if (shown == expected) return;
    std::printf("FAIL: %s is \"%s\", expected \"%s\"\n", what, shown.c_str(), expected.c_str());
    ++failures;
}

// Nothing recorded gives an empty string, so expect reports a mismatch where back() on an empty
// vector would be undefined.
std::string last(const std::vector<std::string>& texts) {
    return texts.empty() ? std::string() : texts.back();
}

}  // namespace

int main(int argc, char** argv) {
    // Status 2 keeps a wrong call apart from status 1, a text that differs.
    if (argc != 2 || (std::strcmp(argv[1], "ja") != 0 && std::strcmp(argv[1], "en") != 0)) {
        std::printf("usage: window_language_test ja|en\n");
        return 2;
    }
    const Texts& expected = std::strcmp(argv[1], "ja") == 0 ? kJapanese : kEnglish;
    const INITCOMMONCONTROLSEX controls{
        sizeof(INITCOMMONCONTROLSEX),
        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    // The common control classes must be registered before a window creates controls of those
    // classes.
    InitCommonControlsEx(&controls);
    // Must precede the making of TestWindow, whose captions are read as soon as it exists.
    ui_win32::use_window_language();

    {
        TestWindow w;
        expect("btnStart", w.text(ui_win32::btnStart), expected.start);
        // What the specified window shows in English is the same in both.
        expect("sbDelBat", w.text(ui_win32::sbDelBat), "Make Del Bat");

        // A folder without archives lets the check end with nothing to examine; create_directories
        // accepts one left by an earlier run.
        const std::filesystem::path empty =
            std::filesystem::temp_directory_path() / "kestrow-language-test";
        std::filesystem::create_directories(empty);
        w.check(empty.string());
        expect("end message", last(w.dialogs.messages), expected.finished);
        w.click(ui_win32::sbDirChoice);
        expect("chooser caption", last(w.dialogs.chooser_captions), expected.chooser);
        std::filesystem::remove(empty);
    }
    // The whole run counts as one test: two differing texts give failures == 2 and print "0
    // passed, 1 failed".
    std::printf("%d passed, %d failed\n", failures == 0 ? 1 : 0, failures == 0 ? 0 : 1);
    return failures == 0 ? 0 : 1;
}
