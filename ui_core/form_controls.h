// What the main window's decisions ask of its controls and tell them. Each
// toolkit's window implements this over its own widgets; the comments name the
// controls that answer.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>

#include "engine/result_sink.h"

namespace kestrow::ui_core {

// The status bar's two parts, as UTF-8 text.
struct StatusText {
    std::string message;  // the path being checked, or a note
    std::string counts;   // "ALL 3   OK 2   NG 1", with the rate while checking
    bool operator==(const StatusText&) const = default;
};

class FormControls {
public:
    virtual ~FormControls() = default;

    // The controls' current values. Paths and the mask are bytes as the file
    // system takes them.
    virtual std::string directory() const = 0;      // edtDir
    virtual std::string mask_text() const = 0;      // cbExt
    virtual bool sub_dirs() const = 0;              // chkSubDir
    virtual engine::ListId shown_page() const = 0;  // PageControl1: tsList1, tsList2, tsList3
    // The current line of lbList1, lbList2 or lbList3, when it has one.
    virtual std::optional<std::size_t> selected_line(engine::ListId list) const = 0;

    virtual void set_directory(const std::string& path) = 0;
    virtual void set_mask_text(const std::string& mask) = 0;
    virtual void show_page(engine::ListId page) = 0;
    virtual void set_start_caption(const std::string& caption) = 0;  // btnStart
    // edtDir, cbExt, sbDirChoice and chkSubDir, then the menus File1 and Help1.
    virtual void set_settings_enabled(bool enabled) = 0;
    // The hourglass over every window of the program, or the default cursor.
    virtual void set_busy_cursor(bool busy) = 0;
    // Folders and files dropped on the window reach WMDropFiles from now on.
    virtual void accept_drops() = 0;

    // lbList1, lbList2 and lbList3 show the result lists ALL, OK and NG.
    // While held, lines appended reach the views only through show_lines().
    virtual void hold_lists(bool held) = 0;
    // The views take every line appended so far; each selects its newest line.
    virtual void show_lines() = 0;
    // lbList3 with no line selected, showing its top.
    virtual void show_ng_top() = 0;
    virtual void show_status(const StatusText& status) = 0;

    // While a check runs: handles the window's pending events (a Stop click,
    // a close, repainting).
    virtual void handle_events() = 0;
    // Closes the window once the handler running now has returned.
    virtual void close_later() = 0;
    // Hands `error` to the application-wide error handler, to be shown once
    // the handler running now has returned.
    virtual void report_later(std::exception_ptr error) = 0;
};

}  // namespace kestrow::ui_core
