#include "ui_win32/result_list_view.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "platform/escaped.h"
#include "platform/wide_text.h"
#include "ui_win32/dpi_scale.h"

namespace kestrow::ui_win32 {

ResultListView::ResultListView(engine::ResultLists& lists, engine::ListId list, HWND view,
                               HWND owner, UINT sync_message)
    : lists_(lists), list_(list), view_(view), owner_(owner), sync_message_(sync_message) {
    ListView_SetExtendedListViewStyle(view_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    ListView_InsertColumn(view_, 0, &column);
    lists_.add_observer(this);
    sync();
}

ResultListView::~ResultListView() {
    lists_.remove_observer(this);
}

void ResultListView::sync() {
    sync_posted_ = false;
    // A list view counts its lines in int: lines beyond that stay in the list but are not shown.
    const std::size_t total = std::min<std::size_t>(lists_.size(list_), INT_MAX);
    if (total <= shown_) return;
    fit_column(total);
    shown_ = total;
    ListView_SetItemCountEx(view_, static_cast<int>(total),
                            LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    select_wanted_ = true;
    if (!select_posted_) post(Step::SelectNewest);
}

void ResultListView::select_newest() {
    select_posted_ = false;
    if (!select_wanted_ || shown_ == 0) return;
    select_wanted_ = false;
    const int newest = static_cast<int>(shown_) - 1;
    deselect();
    ListView_SetItemState(view_, newest, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    last_selected_ = newest;
    ListView_EnsureVisible(view_, newest, FALSE);
}

void ResultListView::post(Step step) {
    const bool posted = PostMessageW(owner_, sync_message_, static_cast<WPARAM>(list_),
                                     static_cast<LPARAM>(step)) != FALSE;
    (step == Step::Sync ? sync_posted_ : select_posted_) = posted;
}

void ResultListView::deselect() {
    // The selected line alone: the view's own ways, clearing every line or
    // moving its single selection, may visit each line of the list, which
    // at hundreds of thousands of lines keeps the window from its messages
    // for seconds.
    const int line = selected();
    if (line >= 0) ListView_SetItemState(view_, line, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void ResultListView::fill_item(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    const auto index = static_cast<std::size_t>(item.iItem);
    const std::wstring text = index < lists_.size(list_)
                                  ? platform::widen(platform::escaped(lists_.line(list_, index),
                                                                      platform::Escaping::Display))
                                  : std::wstring{};
    const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
    const std::size_t length = std::min(text.size(), room);
    text.copy(item.pszText, length);
    item.pszText[length] = L'\0';
}

int ResultListView::selected() const {
    // Known from the view's own reports, not searched for: a search from the
    // top visits every line, a tenth of a second at a million lines, and the
    // status bar asks for the selected line at each change of the selection.
    const bool kept = last_selected_ >= 0 && static_cast<std::size_t>(last_selected_) < shown_ &&
                      ListView_GetItemState(view_, last_selected_, LVIS_SELECTED) != 0;
    return kept ? last_selected_ : -1;
}

void ResultListView::item_changed(const NMLISTVIEW& change) {
    if ((change.uChanged & LVIF_STATE) == 0) return;
    const bool now = (change.uNewState & LVIS_SELECTED) != 0;
    const bool before = (change.uOldState & LVIS_SELECTED) != 0;
    if (now && !before && change.iItem >= 0) {
        last_selected_ = change.iItem;
    } else if (!now && before && (change.iItem < 0 || change.iItem == last_selected_)) {
        last_selected_ = -1;  // iItem -1: every line
    }
}

void ResultListView::show_top() {
    select_wanted_ = false;
    deselect();
    if (shown_ > 0) ListView_EnsureVisible(view_, 0, FALSE);
}

void ResultListView::fit_column(std::size_t lines) {
    RECT client{};
    GetClientRect(view_, &client);  // without the scroll bars shown now
    int width = client.right - client.left;
    const bool bar_shown = (GetWindowLongW(view_, GWL_STYLE) & WS_VSCROLL) != 0;
    const bool bar_needed = lines > static_cast<std::size_t>(ListView_GetCountPerPage(view_));
    if (bar_needed && !bar_shown) width -= vertical_scroll_bar_width(view_);
    // Never negative: -1 and -2 would ask the view to size the column itself.
    width = std::max(0, width);
    if (width != ListView_GetColumnWidth(view_, 0)) ListView_SetColumnWidth(view_, 0, width);
}

void ResultListView::appended(engine::ListId list, std::size_t /*index*/) {
    if (list == list_ && !held_ && !sync_posted_) post(Step::Sync);
}

void ResultListView::cleared(engine::ListId list) {
    if (list != list_) return;
    shown_ = 0;
    last_selected_ = -1;
    select_wanted_ = false;
    ListView_SetItemCountEx(view_, 0, 0);
    fit_column();  // the vertical scroll bar went with the lines
}

}  // namespace kestrow::ui_win32
