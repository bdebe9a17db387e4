#include "ui_win32/result_list_view.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "platform/escaped.h"
#include "platform/wide_text.h"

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
    shown_ = total;
    ListView_SetItemCountEx(view_, static_cast<int>(total),
                            LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    const int newest = static_cast<int>(total) - 1;
    deselect();
    ListView_SetItemState(view_, newest, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    last_selected_ = newest;
    ListView_EnsureVisible(view_, newest, FALSE);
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
    // Usually still the line selected last, found without a search from the top.
    const bool kept = last_selected_ >= 0 && static_cast<std::size_t>(last_selected_) < shown_ &&
                      ListView_GetItemState(view_, last_selected_, LVIS_SELECTED) != 0;
    return kept ? last_selected_ : ListView_GetNextItem(view_, -1, LVNI_SELECTED);
}

void ResultListView::show_top() {
    deselect();
    if (shown_ > 0) ListView_EnsureVisible(view_, 0, FALSE);
}

void ResultListView::fit_column() {
    RECT client{};
    GetClientRect(view_, &client);
    ListView_SetColumnWidth(view_, 0, client.right - client.left);
}

void ResultListView::appended(engine::ListId list, std::size_t /*index*/) {
    if (list != list_ || sync_posted_ || held_) return;
    sync_posted_ = PostMessageW(owner_, sync_message_, 0, 0) != FALSE;
}

void ResultListView::cleared(engine::ListId list) {
    if (list != list_) return;
    shown_ = 0;
    last_selected_ = -1;
    ListView_SetItemCountEx(view_, 0, 0);
}

}  // namespace kestrow::ui_win32
