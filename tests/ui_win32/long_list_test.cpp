// A list of 100,000 lines: the list views show the engine's lists without a
// copy of their own, so showing them takes next to no memory.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "platform/process_memory.h"
#include "platform/wide_text.h"
#include "tests/ui_win32/test_window.h"
#include "ui_win32/message_pump.h"

namespace kestrow::ui_win32::testing {
namespace {

using engine::ListId;

// Messages sent on this thread while a hook counts them, and among them the
// searches for a selected line (each visits the lines up to the one it finds).
int sent_messages = 0;
int searches = 0;
LRESULT CALLBACK count_sent(int code, WPARAM wparam, LPARAM lparam) {
    ++sent_messages;
    if (code >= 0 && reinterpret_cast<const CWPSTRUCT*>(lparam)->message == LVM_GETNEXTITEM)
        ++searches;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

std::string archive_path(std::size_t i) {
    return "C:\\archives\\collection\\folder-" + std::to_string(i / 100) + "\\archive-" +
           std::to_string(i) + ".lzh";
}

TEST(LongList, HundredThousandLinesAreShownWithoutCopies) {
    constexpr std::size_t kLines = 100000;
    TestWindow window;
    window.form.FormCreate({});
    ShowWindow(window.form.handle(), SW_SHOWNOACTIVATE);
    handle_pending_messages();
    engine::ResultLists& lists = window.form.lists();
    const std::size_t empty = platform::committed_private_bytes();
    for (std::size_t i = 0; i < kLines; ++i) {
        const std::string path = archive_path(i);
        lists.append(ListId::All, path);
        lists.append(i % 10 == 0 ? ListId::Ng : ListId::Ok, path);
    }
    const std::size_t before = platform::committed_private_bytes();
    handle_pending_messages();  // the views take the new lines
    UpdateWindow(window.form.handle());
    const std::size_t after = platform::committed_private_bytes();

    HWND all = window.control(lbList1);
    ASSERT_EQ(ListView_GetItemCount(all), static_cast<int>(kLines));
    wchar_t text[256] = {};
    ListView_GetItemText(all, kLines - 1, 0, text, 256);
    EXPECT_EQ(platform::narrow(text), lists.line(ListId::All, kLines - 1));
    // The lines themselves take memory (which shows that it is measured); a
    // view holding its own copy of every line would take dozens of bytes per
    // line, these views take less than ten per line of all three lists together.
    ASSERT_GT(before, empty + 20 * kLines);
    const std::size_t grown = after > before ? after - before : 0;
    EXPECT_LT(grown, 10 * (kLines + kLines)) << "grown by " << grown << " bytes";
    ShowWindow(window.form.handle(), SW_HIDE);
}

// A line appended to a long list is selected in place of the one selected
// before, the user's or the view's, without the view going through every line
// (which on some systems sends messages for each, and takes seconds at
// hundreds of thousands of lines).
TEST(LongList, TheNewLineIsSelectedWithoutVisitingEveryLine) {
    constexpr std::size_t kLines = 20000;
    TestWindow window;
    window.form.FormCreate({});
    ShowWindow(window.form.handle(), SW_SHOWNOACTIVATE);
    engine::ResultLists& lists = window.form.lists();
    for (std::size_t i = 0; i < kLines; ++i)
        lists.append(ListId::All, archive_path(i));
    handle_pending_messages();
    HWND all = window.control(lbList1);
    const int users_line = 7;
    for (int before : {static_cast<int>(kLines) - 1, users_line}) {
        SCOPED_TRACE(before);
        ListView_SetItemState(all, before, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        handle_pending_messages();
        ASSERT_EQ(ListView_GetNextItem(all, -1, LVNI_SELECTED), before);

        lists.append(ListId::All, archive_path(lists.size(ListId::All)));
        sent_messages = 0;
        searches = 0;
        HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &count_sent, nullptr, GetCurrentThreadId());
        handle_pending_messages();
        UnhookWindowsHookEx(hook);
        const int newest = ListView_GetItemCount(all) - 1;
        EXPECT_EQ(newest, static_cast<int>(lists.size(ListId::All)) - 1);
        EXPECT_EQ(ListView_GetSelectedCount(all), 1u);
        EXPECT_EQ(ListView_GetNextItem(all, -1, LVNI_SELECTED), newest);
        EXPECT_LT(sent_messages, 1000) << "messages sent while the new line was shown";
        EXPECT_EQ(searches, 0) << "searches for the selected line";
    }
    ShowWindow(window.form.handle(), SW_HIDE);
}

// The column fills the view's width: beside the vertical scroll bar once the
// lines need one, and never so wide that a horizontal bar appears with it
// (the view would redraw both with every new line, and the user could scroll
// the lines sideways by a scroll bar's width).
TEST(LongList, TheColumnFitsBesideTheVerticalScrollBar) {
    TestWindow window;
    window.form.FormCreate({});
    ShowWindow(window.form.handle(), SW_SHOWNOACTIVATE);
    handle_pending_messages();
    engine::ResultLists& lists = window.form.lists();
    HWND all = window.control(lbList1);
    const auto page = static_cast<std::size_t>(ListView_GetCountPerPage(all));
    ASSERT_GT(page, 2u);
    struct Case {
        const char* name;
        std::size_t lines;
        bool vertical_bar;
    };
    const Case cases[] = {
        {"fewer than a page", page - 1, false},
        {"a page and one", page + 1, true},
        {"many pages", 50 * page, true},
        {"cleared", 0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.lines == 0) window.command(New1);
        while (lists.size(ListId::All) < test.lines)
            lists.append(ListId::All, archive_path(lists.size(ListId::All)));
        handle_pending_messages();
        ASSERT_EQ(ListView_GetItemCount(all), static_cast<int>(test.lines));
        const LONG style = GetWindowLongW(all, GWL_STYLE);
        EXPECT_EQ((style & WS_VSCROLL) != 0, test.vertical_bar);
        EXPECT_EQ(style & WS_HSCROLL, 0);
        RECT client{};
        GetClientRect(all, &client);
        EXPECT_EQ(ListView_GetColumnWidth(all, 0), client.right - client.left);
    }
    ShowWindow(window.form.handle(), SW_HIDE);
}

}  // namespace
}  // namespace kestrow::ui_win32::testing
