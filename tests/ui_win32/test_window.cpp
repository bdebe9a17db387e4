/*
 * Puts a real form under a test's control: the test acts on its controls through window messages
 * and reads back what they show. Messages are sent, so a handler has finished when the call
 * returns, but whatever it posted waits until messages are handled. check and show_page do that
 * themselves; after click or command it is up to the caller. For results that come later,
 * handle_messages_until keeps handling messages until a condition holds.
 */
#include "tests/ui_win32/test_window.h"

#include <commctrl.h>

#include "platform/wide_text.h"
#include "ui_win32/message_pump.h"
#include "ui_win32/window_text.h"

namespace kestrow::ui_win32::testing {

// Both callbacks capture this, so the object must stay at its address while the form or the
// dialogs can call them.
TestWindow::TestWindow(std::string executable, ui_core::SalvageArchive salvage_archive)
    : form({dialogs, errors, archive_check, std::move(executable), 2, [this] { destroyed = true; },
            std::move(salvage_archive)}) {
    dialogs.look = [this] { return look(); };
}

void TestWindow::click(ControlId button) const {
    SendMessageW(control(button), BM_CLICK, 0, 0);
}

void TestWindow::check(const std::string& folder) const {
    set_window_text(control(edtDir), folder);
    click(btnStart);
    handle_pending_messages();
}

void TestWindow::command(MenuId item) const {
    SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(item, 0), 0);
}

void TestWindow::show_page(engine::ListId page) const {
    // As a click on the tab does: the selection changes, the window is told.
    HWND pages = control(PageControl1);
    // TabCtrl_SetCurSel does not send TCN_SELCHANGE itself, hence the notification built by hand.
    // The ListId value serves as the tab's index.
    TabCtrl_SetCurSel(pages, static_cast<int>(page));
    NMHDR header{pages, static_cast<UINT_PTR>(PageControl1), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(form.handle(), WM_NOTIFY, PageControl1, reinterpret_cast<LPARAM>(&header));
    handle_pending_messages();
}

std::string TestWindow::text(ControlId id) const {
    return window_text(control(id));
}

std::vector<std::string> TestWindow::shown_lines(engine::ListId list) const {
    // Relies on the list controls having consecutive ids from lbList1 on, in the order of ListId.
    HWND view = control(static_cast<ControlId>(lbList1 + static_cast<int>(list)));
    std::vector<std::string> lines;
    const int count = ListView_GetItemCount(view);
    for (int i = 0; i < count; ++i) {
        wchar_t text[1024] = {};
        ListView_GetItemText(view, i, 0, text, 1024);
        lines.push_back(platform::narrow(text));
    }
    return lines;
}

bool TestWindow::menu_enabled(int position) const {
    // For a position without an item GetMenuState returns all bits set, so it counts as disabled.
    const UINT state = GetMenuState(GetMenu(form.handle()), position, MF_BYPOSITION);
    return (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

ui_core::testing::Look TestWindow::look() const {
    const bool settings = IsWindowEnabled(control(edtDir)) && IsWindowEnabled(control(cbExt)) &&
                          IsWindowEnabled(control(sbDirChoice)) &&
                          IsWindowEnabled(control(chkSubDir)) && menu_enabled(0) && menu_enabled(1);
    return {text(btnStart), settings, GetCursor() == LoadCursorW(nullptr, IDC_WAIT)};
}

bool handle_messages_until(const std::function<bool()>& done, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Waits at most 50 ms, so that done is asked again even when no message arrives.
        // MWMO_INPUTAVAILABLE also ends the wait for input already seen but still queued.
        MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        handle_pending_messages();
    }
    return true;
}

}  // namespace kestrow::ui_win32::testing
