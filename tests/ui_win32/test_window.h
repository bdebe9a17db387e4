// The real main window for a test: its dialogs answered by the plain fakes of
// ui_core's tests, its archives checked by name, its errors recorded, and
// helpers that drive it by messages and read what its controls show.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui_core/fake_form.h"
#include "ui_win32/error_box.h"
#include "ui_win32/kw_main.h"

namespace kestrow::ui_win32::testing {

class RecordingErrorBox final : public ErrorBox {
public:
    void show_error(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

struct TestWindow {
    explicit TestWindow(std::string executable = "Z:\\nowhere\\kestrow.exe",
                        ui_core::SalvageArchive salvage_archive = {});

    ui_core::testing::ScriptedArchiveCheck archive_check;
    ui_core::testing::FakeDialogs dialogs;
    RecordingErrorBox errors;
    bool destroyed = false;
    TForm1 form;

    HWND control(ControlId id) const { return form.control(id); }
    // A click on a button, as the user's: BM_CLICK, returning when its handler has.
    void click(ControlId button) const;
    // Types `folder` into edtDir and clicks btnStart; then handles the
    // messages the window posted itself meanwhile, as its message loop would
    // (the newest line's selection comes from one).
    void check(const std::string& folder) const;
    // A menu command, as the menu sends it.
    void command(MenuId item) const;
    // A click on a page's tab, and the messages it posts handled.
    void show_page(engine::ListId page) const;

    std::string text(ControlId id) const;
    // The lines the list view of `list` shows, as it asks for them.
    std::vector<std::string> shown_lines(engine::ListId list) const;
    // Whether the menu File1 (0) or Help1 (1) can be opened.
    bool menu_enabled(int position) const;
    // The look FormCore's decisions gave the window: caption, settings enabled, cursor.
    ui_core::testing::Look look() const;
};

// Handles the thread's messages until `done` holds; false when it still does
// not after a minute.
bool handle_messages_until(const std::function<bool()>& done,
                           std::chrono::seconds timeout = std::chrono::seconds(60));

}  // namespace kestrow::ui_win32::testing
