// The main window on the Windows common controls: the settings row, the
// Start/Stop button, the three result pages, the File and Help menus and the
// status bar. What the handlers decide is FormCore's (ui_core/); this window
// draws, forwards its messages to the handlers in one window procedure and
// answers FormCore's questions and requests.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive_check.h"
#include "ui_core/form_controls.h"
#include "ui_core/form_core.h"
#include "ui_core/form_dialogs.h"
#include "ui_win32/application_window.h"
#include "ui_win32/dpi_scale.h"
#include "ui_win32/error_box.h"
#include "ui_win32/form_layout.h"
#include "ui_win32/message_pump.h"
#include "ui_win32/result_list_view.h"
#include "ui_win32/window_font.h"

namespace kestrow::ui_win32 {

// What the window is made with.
struct FormSetup {
    ui_core::FormDialogs& dialogs;
    ErrorBox& errors;
    engine::ArchiveCheck& archive_check;
    std::string executable_path;  // the program's file, for its help text and the title
    unsigned workers = 1;         // threads checking archives
    // Called once the window is gone (the program ends its message loop).
    std::function<void()> destroyed;
    // Salvages each NG archive for Salvage... (empty: the salvage of salvage/).
    ui_core::SalvageArchive salvage_archive{};
};

class TForm1 final : private ui_core::FormControls {
public:
    // Makes the window and its controls, hidden.
    explicit TForm1(const FormSetup& setup);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND handle() const { return window_; }
    HWND control(ControlId id) const { return GetDlgItem(window_, id); }
    const engine::ResultLists& lists() const { return core_.lists(); }
    engine::ResultLists& lists() { return core_.lists(); }
    bool checking() const { return core_.checking(); }

    // The start-up values and the command line's arguments after the
    // program's name (UTF-8): a folder to check at the first activation, or a
    // file to check at once; then a mask. Called before the window shows.
    void FormCreate(const std::vector<std::string>& arguments);

private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void on_command(int id);
    LRESULT on_notify(const NMHDR& header);
    void on_drop(HDROP drop);
    void on_dpi_changed(unsigned dpi, const RECT& suggested);
    // The control that had the keyboard focus when the window was deactivated
    // gets it back when the window is activated again.
    void remember_focus();
    bool restore_focus();  // false when there is none to give it to

    // Runs a handler of FormCore; an error that leaves it goes to the error box.
    template <class Handler>
    void guarded(Handler&& handler) {
        run_guarded(errors_, std::forward<Handler>(handler));
    }

    void create_controls();
    HMENU create_menu();
    void apply_fonts();
    void lay_out();
    void paint();
    // The status bar's counts part as wide as its text.
    void fit_status_parts();
    void show_shown_page();
    // A list view's posted step.
    void on_list_step(int page, ResultListView::Step step);
    ResultListView& view(engine::ListId list) { return *views_[static_cast<int>(list)]; }

    // FormControls: the controls' values and FormCore's requests.
    std::string directory() const override;
    std::string mask_text() const override;
    bool sub_dirs() const override;
    engine::ListId shown_page() const override;
    std::optional<std::size_t> selected_line(engine::ListId list) const override;
    void set_directory(const std::string& path) override;
    void set_mask_text(const std::string& mask) override;
    void show_page(engine::ListId page) override;
    void set_start_caption(const std::string& caption) override;
    void set_settings_enabled(bool enabled) override;
    void set_busy_cursor(bool busy) override;
    void accept_drops() override;
    void hold_lists(bool held) override;
    void show_lines() override;
    void show_ng_top() override;
    void show_status(const ui_core::StatusText& status) override;
    void handle_events() override;
    void close_later() override;
    void report_later(std::exception_ptr error) override;

    ErrorBox& errors_;
    std::function<void()> destroyed_;
    // The task bar's window, with the application title; it owns window_.
    ApplicationWindow application_;
    MessageLoopPause pause_;
    ui_core::FormCore core_;
    HWND window_ = nullptr;
    HMENU MainMenu1 = nullptr;
    DpiScale scale_;
    WindowFont form_font_;
    WindowFont list_font_;
    std::array<std::unique_ptr<ResultListView>, 3> views_;
    bool busy_ = false;
    HWND focus_before_deactivation_ = nullptr;
    std::wstring message_;  // what the status bar's message part shows
    std::wstring counts_;   // what the status bar's counts part shows
    std::vector<std::exception_ptr> errors_to_report_;
};

}  // namespace kestrow::ui_win32
