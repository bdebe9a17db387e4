// One result list (ALL, OK or NG) shown in an owner-data list view: the view
// holds no line; it asks for a line's text when it draws it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>

#include "engine/result_lists.h"

namespace kestrow::ui_win32 {

class ResultListView final : private engine::ListObserver {
public:
    // What the view asks its owner to do later, by posting `sync_message`
    // with the list's number as WPARAM and the step as LPARAM: sync() for
    // lines appended while the view is not held, select_newest() after a
    // sync.
    enum class Step : LPARAM { Sync, SelectNewest };
    ResultListView(engine::ResultLists& lists, engine::ListId list, HWND view, HWND owner,
                   UINT sync_message);
    ~ResultListView() override;
    ResultListView(const ResultListView&) = delete;
    ResultListView& operator=(const ResultListView&) = delete;

    HWND handle() const { return view_; }

    // The view takes every line appended so far; the newest is selected
    // from a message of its own, so that the window handles its messages
    // between the two.
    void sync();
    // The newest line selected and in view, when a sync asked for it and
    // nothing since (show_top(), a cleared list) took it back.
    void select_newest();
    // While held, appended lines wait for sync().
    void hold(bool held) { held_ = held; }

    // LVN_GETDISPINFOW: the text of the line the view asks for.
    void fill_item(NMLVDISPINFOW& info);

    // The selected line, or -1.
    int selected() const;
    // LVN_ITEMCHANGED: the owner passes on each of the view's reports, so
    // that the selected line is known without a search.
    void item_changed(const NMLISTVIEW& change);
    // No line selected, the top line in view.
    void show_top();
    // The only column as wide as the view, beside its vertical scroll bar
    // when the lines need one.
    void fit_column() { fit_column(shown_); }

private:
    // No line selected.
    void deselect();
    // The column for `lines` lines: never wider than the view, so that no
    // horizontal scroll bar appears when the vertical one does (the view
    // would redraw both with every new line).
    void fit_column(std::size_t lines);
    void post(Step step);
    void appended(engine::ListId list, std::size_t index) override;
    void cleared(engine::ListId list) override;

    engine::ResultLists& lists_;
    engine::ListId list_;
    HWND view_;
    HWND owner_;
    UINT sync_message_;
    std::size_t shown_ = 0;       // lines the view knows of
    int last_selected_ = -1;      // the line selected last, by the view's reports
    bool sync_posted_ = false;    // a sync is on its way to the owner
    bool select_posted_ = false;  // a selection of the newest line is on its way
    bool select_wanted_ = false;  // the newest line is still to be selected
    bool held_ = false;
};

}  // namespace kestrow::ui_win32
