// The main window's own drawing and wiring, driven by messages: its controls
// at their places, Start/Stop, the menus, the dialogs through FormDialogs, the
// error box. What the handlers decide is tested in ui_core.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/wide_text.h"
#include "tests/engine/temp_tree.h"
#include "tests/ui_win32/test_window.h"
#include "ui_win32/message_pump.h"
#include "ui_win32/window_text.h"

namespace kestrow::ui_win32::testing {
namespace {

using engine::ListId;
using engine::testing::TempTree;
using ui_core::testing::kChecking;
using ui_core::testing::kIdle;

// Gives the place in the client area of the control's own parent, so the rectangles of two
// controls can be compared only if they share a parent. MapWindowPoints takes the RECT as two
// points, hence the count of 2.
RECT client_rect_of(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The font handle still belongs to the control, so it is not deleted here; GetObjectW only copies
// its description. A control that was never given a font returns null, and the result then stays
// all zeros.
LOGFONTW font_of(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font;
}

// Shown when its window is (the tests' window stays hidden).
bool has_visible_style(HWND control) {
    // Reads the control's own style bit. IsWindowVisible would also ask its parents, and so answer
    // false for a control in a hidden window.
    return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string status_message(const TestWindow& window) {
    // SB_GETTEXTW is not told the size of the buffer, so this must be longer than the text of the
    // bar's first part, the one read here.
    wchar_t text[512] = {};
    SendMessageW(window.control(StatusBar1), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    return platform::narrow(text);
}

// Takes a copy, so the caller's list keeps its order. For comparisons where the order in which
// results came in does not matter.
std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A folder with two sound archives (one in a sub-folder) and a damaged one.
struct ArchiveTree {
    // notes.txt is there to be passed over: with cbExt at its default *.lzh, a check of these four
    // files lists three.
    ArchiveTree() {
        tree.file("a.lzh");
        tree.file("bad.lzh");
        tree.file("sub/c.lzh");
        tree.file("notes.txt");
    }
    TempTree tree;
};

// The window after a check of an ArchiveTree.
class CheckedWindow : public ::testing::Test {
protected:
    // Runs before each test of the fixture, on a new window and a new folder. FormCreate comes
    // before the check, and the check has ended when this returns, so the tests start with filled
    // lists.
    void SetUp() override {
        window.form.FormCreate({});
        window.check(archives.tree.root());
    }
    // Declared before window and therefore destroyed after it: the folder outlasts the window that
    // was pointed at it.
    ArchiveTree archives;
    TestWindow window;
};

TEST(Layout, ControlsStandAtTheirDesignedPlacesScaledForTheScreen) {
    TestWindow window;
    // s turns a length designed at 96 dpi into one at the window's dpi: the panel's 54 becomes 81
    // at 144 dpi.
    const DpiScale s(window_dpi(window.form.handle()));
    RECT frame{};
    GetWindowRect(window.form.handle(), &frame);
    EXPECT_EQ(frame.right - frame.left, s(459));
    EXPECT_EQ(frame.bottom - frame.top, s(326));

    // Panel1 lies at the bottom, above the status bar, 54 high.
    RECT client{};
    GetClientRect(window.form.handle(), &client);
    RECT status{};
    GetWindowRect(window.control(StatusBar1), &status);
    // The status bar's height is measured, not scaled from a design value, because that control
    // sets its own height.
    const int panel_top = client.bottom - (status.bottom - status.top) - s(54);
    struct Place {
        ControlId id;
        int left, top, width, height;  // at 96 dpi inside Panel1; height 0: the control's own
    };
    const Place places[] = {
        {edtDir, 60, 4, 121, 20}, {sbDirChoice, 184, 4, 21, 21}, {chkSubDir, 220, 8, 85, 13},
        {cbExt, 60, 28, 145, 0},  {btnStart, 356, 16, 75, 25},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.id);
        const RECT rect = client_rect_of(window.control(place.id));
        EXPECT_EQ(rect.left, s(place.left));
        EXPECT_EQ(rect.top, panel_top + s(place.top));
        EXPECT_EQ(rect.right - rect.left, s(place.width));
        // cbExt has 0 here, since a combo box takes the height of its closed part from its font.
        if (place.height != 0) {
            EXPECT_EQ(rect.bottom - rect.top, s(place.height));
        }
    }
    // The label stands at its place, or further left where its text would touch edtDir.
    const RECT label = client_rect_of(window.control(Directory));
    EXPECT_EQ(label.top, panel_top + s(8));
    EXPECT_LE(label.left, s(8));
    EXPECT_LT(label.right, client_rect_of(window.control(edtDir)).left);
    // The pages fill the rest; Make Del Bat sits at the top of the NG page.
    const RECT pages = client_rect_of(window.control(PageControl1));
    EXPECT_EQ(pages.top, 0);
    EXPECT_EQ(pages.bottom, panel_top);
    window.show_page(ListId::Ng);
    EXPECT_TRUE(has_visible_style(window.control(sbDelBat)));
    const RECT del_bat = client_rect_of(window.control(sbDelBat));
    const RECT ng_list = client_rect_of(window.control(lbList3));
    EXPECT_EQ(del_bat.right - del_bat.left, s(81));
    EXPECT_EQ(del_bat.bottom - del_bat.top, s(21));
    // The button lies 4 below the top of the page, so taking s(4) from its top gives the page's
    // top, and the list starts 33 below that. At 96 dpi this leaves 33 - 4 - 21 = 8 between button
    // and list.
    EXPECT_EQ(ng_list.top - (del_bat.top - s(4)), s(33));
    // Salvage beside it, at the same height.
    EXPECT_TRUE(has_visible_style(window.control(sbSalvage)));
    const RECT salvage = client_rect_of(window.control(sbSalvage));
    // 85 is the 81 of the first button's width and a gap of 4.
    EXPECT_EQ(salvage.left - del_bat.left, s(85));
    EXPECT_EQ(salvage.top, del_bat.top);
    EXPECT_EQ(salvage.right - salvage.left, s(81));
    const RECT all_list = client_rect_of(window.control(lbList1));
    // Both lists end at the same height, so the row of buttons takes its room from the top of the
    // NG list.
    EXPECT_EQ(ng_list.bottom, all_list.bottom);
}

TEST(Layout, AMoveToAScreenOfAnotherDpiScalesPlacesAndFonts) {
    TestWindow window;
    RECT frame{};
    GetWindowRect(window.form.handle(), &frame);
    // Twice the present dpi is a change on whatever screen the test runs.
    const DpiScale s(2 * window_dpi(window.form.handle()));
    const RECT suggested{frame.left, frame.top, frame.left + s(459), frame.top + s(326)};
    // Sent by hand, so no second screen is needed: the new dpi for both axes in wParam, the
    // suggested frame in lParam. The sizes below follow the dpi in the message, not that of the
    // screen the window is still on.
    SendMessageW(window.form.handle(), WM_DPICHANGED, MAKEWPARAM(s.dpi(), s.dpi()),
                 reinterpret_cast<LPARAM>(&suggested));

    const RECT button = client_rect_of(window.control(btnStart));
    EXPECT_EQ(button.right - button.left, s(75));
    EXPECT_EQ(button.bottom - button.top, s(25));
    // A negative lfHeight gives the height of the characters without the leading. From 96 dpi the
    // doubled scale makes -15 into -30 here, and -12 into -24 for edtDir.
    EXPECT_EQ(font_of(window.control(lbList1)).lfHeight, s(-15));
    EXPECT_EQ(font_of(window.control(edtDir)).lfHeight, s(-12));
}

TEST(Layout, TabGoesFromBtnStartThroughTheSettingsToTheShownList) {
    TestWindow window;
    // GetNextDlgTabItem passes over hidden controls, so the window is shown for the walk, without
    // being activated.
    ShowWindow(window.form.handle(), SW_SHOWNOACTIVATE);
    std::vector<int> order;
    HWND control = window.control(btnStart);
    // Each pass notes a control before moving on, so btnStart itself comes first. sbDirChoice is
    // missing from the expected order although it stands between edtDir and chkSubDir: Tab does
    // not stop there.
    for (int i = 0; i < 5; ++i) {
        order.push_back(GetDlgCtrlID(control));
        control = GetNextDlgTabItem(window.form.handle(), control, FALSE);
    }
    ShowWindow(window.form.handle(), SW_HIDE);
    EXPECT_EQ(order, (std::vector<int>{btnStart, edtDir, chkSubDir, cbExt, lbList1}));
}

TEST(Layout, CaptionsFontsAndDefaults) {
    TestWindow window;
    EXPECT_EQ(window_text(window.form.handle()), "Kestrow Version 1.00");
    EXPECT_EQ(window.text(btnStart), "検査開始");
    EXPECT_EQ(window.text(Directory), "Directory");
    EXPECT_EQ(window.text(sbDirChoice), "...");
    EXPECT_EQ(window.text(chkSubDir), "SubDirectory");
    EXPECT_EQ(window.text(sbDelBat), "Make Del Bat");
    EXPECT_EQ(window.text(cbExt), "*.lzh");
    EXPECT_EQ(ComboBox_GetCount(window.control(cbExt)), 2);
    EXPECT_EQ(Button_GetCheck(window.control(chkSubDir)), BST_CHECKED);
    EXPECT_NE(GetWindowLongW(window.control(chkSubDir), GWL_STYLE) & BS_LEFTTEXT, 0);

    HWND pages = window.control(PageControl1);
    ASSERT_EQ(TabCtrl_GetItemCount(pages), 3);
    // The position of a caption is also its page number, which is why the test of New expects 2
    // for the NG page.
    const char* const captions[] = {"ALL", "OK", "NG"};
    for (int page = 0; page < 3; ++page) {
        wchar_t caption[16] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = 16;
        TabCtrl_GetItem(pages, page, &item);
        EXPECT_EQ(platform::narrow(caption), captions[page]);
    }

    HMENU menu = GetMenu(window.form.handle());
    // The first string of each row is the menu's own caption, the rest are its items, with an
    // empty string for the separator.
    const std::vector<std::vector<std::string>> items = {{"&File", "&New", "&Save", "", "E&xit"},
                                                         {"&Help", "&Contents", "&About..."}};
    for (int position = 0; position < 2; ++position) {
        wchar_t caption[32] = {};
        GetMenuStringW(menu, position, caption, 32, MF_BYPOSITION);
        EXPECT_EQ(platform::narrow(caption), items[position][0]);
        HMENU sub = GetSubMenu(menu, position);
        // The File row has five strings for four items. This has to hold before the loop runs,
        // because the loop uses item + 1 as an index into the row.
        ASSERT_EQ(GetMenuItemCount(sub) + 1, static_cast<int>(items[position].size()));
        for (int item = 0; item < GetMenuItemCount(sub); ++item) {
            GetMenuStringW(sub, item, caption, 32, MF_BYPOSITION);
            EXPECT_EQ(platform::narrow(caption), items[position][item + 1]);
        }
    }

    const DpiScale s(window_dpi(window.form.handle()));
    const LOGFONTW list = font_of(window.control(lbList1));
    EXPECT_EQ(platform::narrow(list.lfFaceName), "ＭＳ ゴシック");
    EXPECT_EQ(list.lfHeight, s(-15));
    const LOGFONTW button = font_of(window.control(btnStart));
    EXPECT_EQ(platform::narrow(button.lfFaceName), "ＭＳ Ｐゴシック");
    EXPECT_EQ(button.lfHeight, s(-12));
    // Each list is a view of the engine's list: it holds no line of its own.
    EXPECT_NE(GetWindowLongW(window.control(lbList1), GWL_STYLE) & LVS_OWNERDATA, 0);
}

TEST(StartButton, ChecksTheFolderAndEndsWithFinishedInTheCheckingLook) {
    ArchiveTree archives;
    TestWindow window;
    window.form.FormCreate({});
    window.check(archives.tree.root());

    EXPECT_EQ(window.dialogs.messages, std::vector<std::string>{"終了しました"});
    // The message box opens while the window still has its checking look; the window is idle again
    // once the box has been answered.
    EXPECT_EQ(window.dialogs.looks_at_message, std::vector{kChecking});
    EXPECT_EQ(window.look(), kIdle);
    const auto& lists = window.form.lists();
    EXPECT_EQ(sorted(window.shown_lines(ListId::All)),
              sorted({archives.tree.path("a.lzh"), archives.tree.path("bad.lzh"),
                      archives.tree.path("sub/c.lzh")}));
    // Not sorted this time: the window must show the lines in the very order of the engine's list.
    EXPECT_EQ(window.shown_lines(ListId::All), lists.lines(ListId::All));
    EXPECT_EQ(window.shown_lines(ListId::Ok), lists.lines(ListId::Ok));
    EXPECT_EQ(window.shown_lines(ListId::Ng), std::vector{archives.tree.path("bad.lzh")});
    // The newest line is selected.
    EXPECT_EQ(ListView_GetNextItem(window.control(lbList1), -1, LVNI_SELECTED), 2);
}

TEST(StartButton, ASecondClickDuringTheCheckStops) {
    TempTree tree;
    // Enough archives that the stop comes while many are still waiting; the test then expects
    // fewer lines than this.
    constexpr int kFiles = 40;
    for (int i = 0; i < kFiles; ++i) {
        std::string name = std::to_string(100 + i);
        name += ".lzh";
        tree.file(name);
    }
    TestWindow window;
    window.form.FormCreate({});
    set_window_text(window.control(edtDir), tree.root());
    // Fetched here, on the window's own thread, so that the worker needs nothing but the handle.
    HWND start = window.control(btnStart);
    std::atomic<bool> clicked{false};
    // From the first archive's check, on a worker: the user clicks Stop, and
    // the check goes on once the window has handled the click.
    window.archive_check.during_check = [&](const std::string&, const engine::ProgressHook&) {
        // exchange returns false to the first caller alone, so one click is sent even if several
        // checks run at once. SendMessageW from a worker waits until the window's thread has
        // handled the click.
        if (!clicked.exchange(true)) SendMessageW(start, BM_CLICK, 0, 0);
    };
    // Returns after the check is over, as the expectations below read its outcome without waiting.
    // The worker's click is handled inside this call, while the first click is still being served.
    window.click(btnStart);

    EXPECT_EQ(window.dialogs.messages, std::vector<std::string>{"検査を中断しました"});
    EXPECT_EQ(window.look(), kIdle);
    EXPECT_LT(window.form.lists().size(ListId::All), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(window.shown_lines(ListId::All), window.form.lists().lines(ListId::All));
}

TEST(StartButton, ClosingDuringTheCheckStopsItAndClosesWithoutAMessage) {
    ArchiveTree archives;
    TestWindow window;
    window.form.FormCreate({});
    set_window_text(window.control(edtDir), archives.tree.root());
    HWND form = window.form.handle();
    std::atomic<bool> closed{false};
    window.archive_check.during_check = [&](const std::string&, const engine::ProgressHook&) {
        // As with the click above, the worker is held until the window has handled WM_CLOSE, and a
        // second check does not send it again.
        if (!closed.exchange(true)) SendMessageW(form, WM_CLOSE, 0, 0);
    };
    window.click(btnStart);
    // The window may be destroyed by a message that is still queued when click returns, so
    // messages are handled until that has happened.
    EXPECT_TRUE(handle_messages_until([&] { return window.destroyed; }));
    // Neither the text for a finished check nor the one for a stopped check may appear.
    EXPECT_TRUE(window.dialogs.messages.empty());
}

TEST_F(CheckedWindow, NewEmptiesTheListsAndKeepsThePage) {
    window.show_page(ListId::Ng);
    // Makes sure there is a line to remove; otherwise the empty lists below would prove nothing
    // about New.
    ASSERT_EQ(window.shown_lines(ListId::Ng).size(), 1u);
    window.command(New1);
    for (ListId list : {ListId::All, ListId::Ok, ListId::Ng})
        EXPECT_TRUE(window.shown_lines(list).empty());
    EXPECT_EQ(TabCtrl_GetCurSel(window.control(PageControl1)), 2);
    EXPECT_TRUE(has_visible_style(window.control(lbList3)));
    EXPECT_FALSE(has_visible_style(window.control(lbList1)));
}

TEST_F(CheckedWindow, SaveWritesTheShownPageThroughTheSaveDialog) {
    window.show_page(ListId::Ok);
    // The test's dialog answers with this path and keeps the request, so the name offered and the
    // file written can be checked apart: LhaOK.Txt is offered, ok.txt is written.
    window.dialogs.save_answer = archives.tree.path("ok.txt");
    window.command(Save1);

    ASSERT_EQ(window.dialogs.save_requests.size(), 1u);
    const ui_core::SaveFileRequest& request = window.dialogs.save_requests[0];
    EXPECT_EQ(request.file_name, "LhaOK.Txt");
    EXPECT_EQ(request.filters,
              (std::vector<ui_core::FileFilter>{{"Text Files", "*.Txt"}, {"All Files", "*.*"}}));
    EXPECT_EQ(request.default_extension, "");
    // Each line ends in CR LF, the last one too, so a list of two lines gives two line ends and
    // not one between them.
    std::string expected;
    for (const std::string& line : window.form.lists().lines(ListId::Ok))
        expected += line + "\r\n";
    EXPECT_EQ(engine::testing::content_of(archives.tree.path("ok.txt")), expected);
}

TEST_F(CheckedWindow, MakeDelBatOffersTheNameChosenBeforeAndLeavesNoLineSelected) {
    window.show_page(ListId::Ng);
    // Both clicks get this answer. The first request still offers LhaDel.bat, the second the full
    // path chosen the first time.
    window.dialogs.save_answer = archives.tree.path("del.bat");
    window.click(sbDelBat);
    window.click(sbDelBat);

    ASSERT_EQ(window.dialogs.save_requests.size(), 2u);
    EXPECT_EQ(window.dialogs.save_requests[0].file_name, "LhaDel.bat");
    EXPECT_EQ(window.dialogs.save_requests[0].default_extension, "bat");
    EXPECT_EQ(window.dialogs.save_requests[1].file_name, archives.tree.path("del.bat"));
    // -1 means that no line is selected. The line itself stays in the list, as the next
    // expectation shows.
    EXPECT_EQ(ListView_GetNextItem(window.control(lbList3), -1, LVNI_SELECTED), -1);
    EXPECT_EQ(window.shown_lines(ListId::Ng), std::vector{archives.tree.path("bad.lzh")});
    // The quote directly after del keeps a path with spaces in one piece for the command
    // interpreter.
    EXPECT_NE(engine::testing::content_of(archives.tree.path("del.bat")).find("del \""),
              std::string::npos);
}

TEST(Menus, AboutAndContentsGoThroughTheirDialogs) {
    // Only kestrow.TXT is created. The executable is just a path given to the window, from which
    // the name of the help text is made by replacing .exe with .TXT.
    TempTree folder;
    folder.file("kestrow.TXT", "help");
    TestWindow window(folder.path("kestrow.exe"));
    window.form.FormCreate({});
    window.command(About1);
    window.command(Contents2);
    EXPECT_EQ(window.dialogs.about_lines, std::vector<std::string>{"Version 1.00"});
    EXPECT_EQ(window.dialogs.opened, std::vector{folder.path("kestrow.TXT")});
}

TEST(Menus, ExitClosesTheWindow) {
    TestWindow window;
    window.form.FormCreate({});
    window.command(Exit1);
    EXPECT_TRUE(handle_messages_until([&] { return window.destroyed; }));
}

TEST(Dialogs, FolderChooserStartsAtEdtDirAndFillsItIn) {
    TempTree tree;
    tree.folder("chosen");
    TestWindow window;
    window.form.FormCreate({});
    SetWindowTextW(window.control(edtDir), platform::widen(tree.root()).c_str());
    window.dialogs.chooser_answer = tree.path("chosen");
    window.click(sbDirChoice);
    EXPECT_EQ(window.dialogs.chooser_captions, std::vector<std::string>{"ﾃﾞｨﾚｸﾄﾘの選択"});
    // The chooser starts from the text in edtDir at the moment of the click; its answer then
    // replaces that text.
    EXPECT_EQ(window.dialogs.chooser_starts, std::vector{tree.root()});
    EXPECT_EQ(window.text(edtDir), tree.path("chosen"));
}

// The left mouse button pressed on `button` and released at `release` in its
// client area, as the system sends a click (or a press dragged off) to it.
void mouse_click(HWND button, POINT release) {
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
    // A release to the left of the button has a negative x: -20 travels as 0xFFEC in the low word
    // and is read back as a signed value. wParam is 0 because the mouse button is no longer down.
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
}

TEST(SpeedButtons, AClickRunsTheHandlerAndLeavesTheFocusWhereItWas) {
    struct Case {
        ControlId button;
        ControlId focused;
        POINT release;
        std::size_t dialogs;  // dialogs opened by the click
    };
    const Case cases[] = {
        {sbDirChoice, edtDir, {3, 3}, 1},
        {sbDirChoice, cbExt, {3, 3}, 1},
        {sbDelBat, lbList3, {3, 3}, 1},
        {sbDelBat, btnStart, {-20, 3}, 0},  // released off the button: no click
    };
    TestWindow window;
    window.form.FormCreate({});
    ShowWindow(window.form.handle(), SW_SHOW);
    // This page stays up for the whole table, as sbDelBat and lbList3 are on it.
    window.show_page(ListId::Ng);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SCOPED_TRACE(c.focused);
        HWND focused = window.control(c.focused);
        SetFocus(focused);
        // For cbExt the focus lands in the edit inside the combo box, so a child counts too. The
        // window that really has the focus is then kept in before, and that one must still have it
        // after the click.
        ASSERT_TRUE(GetFocus() == focused || IsChild(focused, GetFocus()));
        const HWND before = GetFocus();
        // The sum covers both kinds of dialog these buttons open, so an expected 0 means that
        // neither came up.
        const std::size_t opened =
            window.dialogs.chooser_starts.size() + window.dialogs.save_requests.size();
        mouse_click(window.control(c.button), c.release);
        EXPECT_EQ(window.dialogs.chooser_starts.size() + window.dialogs.save_requests.size(),
                  opened + c.dialogs);
        EXPECT_EQ(GetFocus(), before);
        // The button must be up again in every case, also when the mouse was dragged off before
        // the release.
        EXPECT_EQ(Button_GetState(window.control(c.button)) & BST_PUSHED, 0);
    }
}

TEST(Focus, TheControlThatHadItGetsItBackWhenTheWindowIsActivatedAgain) {
    struct Case {
        ControlId focused;
        engine::ListId page_on_return;  // the page shown when the window is activated again
        bool gets_it_back;
    };
    const Case cases[] = {
        {edtDir, ListId::All, true},
        {cbExt, ListId::All, true},  // the focus is in the combo box's edit
        {lbList1, ListId::All, true},
        {lbList1, ListId::Ng, false},  // its page was left: a hidden list takes no keys
    };
    TestWindow window;
    window.form.FormCreate({});
    HWND main = window.form.handle();
    ShowWindow(main, SW_SHOW);
    // A window of the same thread, because SetActiveWindow works only on windows that belong to
    // the calling thread's message queue.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        // Starts each case from the ALL page, so that lbList1 is shown and can take the focus
        // whichever page the case before ended on.
        window.show_page(ListId::All);
        SetActiveWindow(main);
        ASSERT_TRUE(handle_messages_until([&] { return GetActiveWindow() == main; }));
        SetFocus(window.control(c.focused));
        const HWND before = GetFocus();
        ASSERT_TRUE(before == window.control(c.focused) ||
                    IsChild(window.control(c.focused), before));

        SetActiveWindow(other);
        ASSERT_TRUE(handle_messages_until([&] { return GetActiveWindow() == other; }));
        // The focus must really have gone, or finding it in place later would not show that it was
        // given back.
        ASSERT_NE(GetFocus(), before);
        // The page changes while the window is inactive. In the last case this hides lbList1
        // between losing the focus and the return.
        window.show_page(c.page_on_return);
        SetActiveWindow(main);
        ASSERT_TRUE(handle_messages_until([&] { return GetActiveWindow() == main; }));
        // Compared as a truth value, so the last case demands that the focus is somewhere other
        // than in the hidden list.
        EXPECT_EQ(GetFocus() == before, c.gets_it_back);
    }
    DestroyWindow(other);
}

TEST(TaskBar, ShowsTheApplicationWindowWhichOwnsTheMainWindowAndTakesItAlong) {
    // The title expected from this path drops the folder and all from the first period on, and
    // keeps one capital: CHECKER.V2.EXE gives Checker. The help text's name, in contrast, is cut
    // at the last period.
    TestWindow window("C:\\Tools\\CHECKER.V2.EXE");
    window.form.FormCreate({});
    HWND main = window.form.handle();
    HWND application = GetWindow(main, GW_OWNER);
    ASSERT_NE(application, nullptr);
    // The task bar shows a button for each shown window that has no owner and
    // is no tool window, with that window's text: the application title.
    EXPECT_EQ(window_text(application), "Checker");
    EXPECT_EQ(window_text(main), "Kestrow Version 1.00");
    // With WS_EX_APPWINDOW the main window would get a task bar button of its own beside that of
    // its owner.
    EXPECT_EQ(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindowLongW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_FALSE(IsWindowVisible(application));
    ShowWindow(main, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(application));
    RECT frame{};
    GetWindowRect(application, &frame);
    // The window counts as shown, which its task bar button needs, but covers no part of the
    // screen.
    EXPECT_TRUE(IsRectEmpty(&frame));
    // Activated from the task bar, it passes the activation on to the main window.
    SetActiveWindow(application);
    EXPECT_TRUE(handle_messages_until([&] { return GetActiveWindow() == main; }));

    // Minimised from the main window's box, the task bar's window goes down.
    SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(application));
    // Windows hides the windows owned by a minimised one and does not minimise them, so the main
    // window is not iconic itself.
    EXPECT_FALSE(IsIconic(main));
    // Closed from the task bar, the main window is asked to close.
    SendMessageW(application, WM_CLOSE, 0, 0);
    EXPECT_TRUE(handle_messages_until([&] { return window.destroyed; }));
}

TEST(Dialogs, AnErrorLeavingAHandlerGoesToTheErrorBox) {
    TempTree tree;
    TestWindow window;
    window.form.FormCreate({});
    // The folder named missing was never created, so the file cannot be written and the save
    // handler ends in an error.
    window.dialogs.save_answer = tree.path("missing/list.txt");
    window.command(Save1);
    ASSERT_EQ(window.errors.shown.size(), 1u);
    EXPECT_EQ(window.errors.shown[0].back(), '.');
    EXPECT_EQ(window.look(), kIdle);
}

// SB_SETTEXTW messages sent to one status bar while a hook counts them.
HWND counted_bar = nullptr;
// Kept outside the test, like counted_bar, because a hook procedure has no parameter through which
// the test could pass its own data.
int bar_writes = 0;
// Called before a sent message reaches its window. A negative code must be passed on without being
// looked at, and the next hook is called in either case.
LRESULT CALLBACK count_bar_writes(int code, WPARAM wparam, LPARAM lparam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code >= 0 && sent.hwnd == counted_bar && sent.message == SB_SETTEXTW) ++bar_writes;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST_F(CheckedWindow, TheStatusBarIsWrittenOnlyWhereItsTextChanged) {
    window.show_page(ListId::Ng);  // its newest line selected, its reason shown
    ASSERT_NE(status_message(window).find("damaged data"), std::string::npos);
    // Set before the hook is installed, so that the hook has a bar to compare with from its first
    // message.
    counted_bar = window.control(StatusBar1);
    // A hook on one thread of the own process needs no module handle. It sees messages sent to
    // that thread's windows, which include the status bar.
    HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, &count_bar_writes, nullptr, GetCurrentThreadId());
    struct Step {
        const char* what;
        std::function<void()> act;
        int writes;
    };
    // The order matters, since each step starts from what the one before left: the reason must be
    // cleared at the cost of one write before selecting the line can cost one again, and showing
    // the page once more then costs none.
    const Step steps[] = {
        {"the same page again", [&] { window.show_page(ListId::Ng); }, 0},
        {"no NG line selected: no reason",
         [&] { ListView_SetItemState(window.control(lbList3), -1, 0, LVIS_SELECTED); }, 1},
        {"an NG line selected: its reason",
         [&] {
             ListView_SetItemState(window.control(lbList3), 0, LVIS_SELECTED | LVIS_FOCUSED,
                                   LVIS_SELECTED | LVIS_FOCUSED);
         },
         1},
        {"the same page again", [&] { window.show_page(ListId::Ng); }, 0},
        {"New: no reason, no counts", [&] { window.command(New1); }, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Each step is counted by itself; writes from the steps before must not add up.
        bar_writes = 0;
        step.act();
        EXPECT_EQ(bar_writes, step.writes);
    }
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(status_message(window), "");
}

// A page shown while a check runs shows the lines its list holds by then.
TEST(StartButton, APageShownDuringTheCheckShowsItsLinesAtOnce) {
    TempTree tree;
    tree.file("1.lzh");
    tree.file("2-bad.lzh");
    tree.file("3.lzh");
    TestWindow window;
    window.form.FormCreate({});
    // The last archive's check waits until the window has been looked at.
    std::atomic<bool> looked{false};
    window.archive_check.during_check = [&](const std::string& path, const engine::ProgressHook&) {
        if (path.find("3.lzh") == std::string::npos) return;
        // A limit, so that the test ends with a failure at the ASSERT on looked, and does not
        // hang, if the timer never finds the first two results.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!looked && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    };
    // Looked at from the window thread's messages during the check, once the
    // first two results are in.
    static std::function<void()> look_once;
    std::vector<std::string> shown_ok;
    std::vector<std::string> listed_ok;
    bool checking = false;
    look_once = [&] {
        const engine::ResultLists& lists = window.form.lists();
        // Runs at each tick of the timer but gets past this line once: not before both lists have
        // a line, and not again after the look.
        if (looked || lists.size(ListId::Ok) < 1 || lists.size(ListId::Ng) < 1) return;
        // The third archive's check is held back at this point, so the window must still say that
        // it is checking.
        checking = window.form.checking();
        window.show_page(ListId::Ok);
        shown_ok = window.shown_lines(ListId::Ok);
        listed_ok = lists.lines(ListId::Ok);
        // Set last, because it releases the waiting worker: by now the shown and the listed lines
        // have been copied in the same state.
        looked = true;
    };
    // A timer procedure is a plain function pointer, so this lambda can capture nothing and
    // reaches the test's variables through the static look_once.
    const UINT_PTR timer =
        SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { look_once(); });
    window.check(tree.root());
    // The timer goes first, as a tick after the next line would call an empty function. look_once
    // is then emptied because it refers to local variables of this test.
    KillTimer(nullptr, timer);
    look_once = nullptr;

    ASSERT_TRUE(looked);
    EXPECT_TRUE(checking);
    EXPECT_EQ(shown_ok, listed_ok);
    // One line: 1.lzh has passed, 2-bad.lzh is on the NG list and 3.lzh is still held.
    EXPECT_EQ(shown_ok.size(), 1u);
    for (ListId list : {ListId::All, ListId::Ok, ListId::Ng})
        EXPECT_EQ(window.shown_lines(list), window.form.lists().lines(list));
}

TEST_F(CheckedWindow, TheSelectedNgLineTellsInTheStatusBarWhyItFailed) {
    window.show_page(ListId::Ng);
    HWND ng = window.control(lbList3);
    // Index -1 applies the state to all lines at once, so this clears the selection that the check
    // left behind.
    ListView_SetItemState(ng, -1, 0, LVIS_SELECTED);
    EXPECT_EQ(status_message(window).find("damaged data"), std::string::npos);
    ListView_SetItemState(ng, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_NE(status_message(window).find("damaged data"), std::string::npos);
}

}  // namespace
}  // namespace kestrow::ui_win32::testing
