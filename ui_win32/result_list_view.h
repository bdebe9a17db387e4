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
    // Lines appended while the view is not held are announced by posting
    // `sync_message` to `owner`, which then calls sync().
    ResultListView(engine::ResultLists& lists, engine::ListId list, HWND view, HWND owner,
                   UINT sync_message);
    ~ResultListView() override;
    ResultListView(const ResultListView&) = delete;
    ResultListView& operator=(const ResultListView&) = delete;

    HWND handle() const { return view_; }

    // The view takes every line appended so far and selects the newest.
    void sync();
    // While held, appended lines wait for sync().
    void hold(bool held) { held_ = held; }

    // LVN_GETDISPINFOW: the text of the line the view asks for.
    void fill_item(NMLVDISPINFOW& info);

    // The selected line, or -1.
    int selected() const;
    // No line selected, the top line in view.
    void show_top();
    // The only column as wide as the view.
    void fit_column();

private:
    // No line selected.
    void deselect();
    void appended(engine::ListId list, std::size_t index) override;
    void cleared(engine::ListId list) override;

    engine::ResultLists& lists_;
    engine::ListId list_;
    HWND view_;
    HWND owner_;
    UINT sync_message_;
    std::size_t shown_ = 0;     // lines the view knows of
    int last_selected_ = -1;    // the line this object selected last
    bool sync_posted_ = false;  // a sync is on its way to the owner
    bool held_ = false;
};

}  // namespace kestrow::ui_win32
