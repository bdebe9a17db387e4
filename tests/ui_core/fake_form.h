// A plain stand-in for a toolkit's window: controls that hold their values
// and record what they were told, dialogs answered by the test, and a FormCore
// on top of them that checks archives with a recording archive check.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/archive_check.h"
#include "engine/result_lists.h"
#include "tests/engine/temp_tree.h"
#include "ui_core/form_controls.h"
#include "ui_core/form_core.h"
#include "ui_core/form_dialogs.h"

namespace kestrow::ui_core::testing {

// What the window shows at one moment.
struct Look {
    std::string caption;
    bool settings_enabled = true;
    bool busy = false;
    bool operator==(const Look&) const = default;
};

// The specified window's texts, shown in Japanese and where no language is set.
inline const std::string kFinished = "終了しました";
inline const std::string kInterrupted = "検査を中断しました";

inline const Look kIdle{"検査開始", true, false};
inline const Look kChecking{"中止", false, true};

class FakeControls final : public FormControls {
public:
    // The values the controls hold; a test sets them as a user would.
    std::string edtDir;
    std::string cbExt = "*.lzh";
    bool chkSubDir = true;
    engine::ListId page = engine::ListId::All;
    std::optional<std::size_t> current_line[3];  // of lbList1, lbList2, lbList3

    // What the controls were told.
    Look look{"検査開始", true, false};
    bool drops_accepted = false;
    bool lists_held = false;
    std::size_t show_lines_calls = 0;
    std::size_t ng_top_calls = 0;
    StatusText status;
    std::size_t show_status_calls = 0;
    std::size_t close_later_calls = 0;
    std::vector<std::string> reported;  // error texts handed to the error handler

    // Runs whenever the window handles its events during a check.
    std::function<void()> on_events;
    // Throws from the next show_lines() while set.
    std::function<bool()> fail_show_lines;

    std::string directory() const override { return edtDir; }
    std::string mask_text() const override { return cbExt; }
    bool sub_dirs() const override { return chkSubDir; }
    engine::ListId shown_page() const override { return page; }
    std::optional<std::size_t> selected_line(engine::ListId list) const override {
        return current_line[static_cast<int>(list)];
    }
    void set_directory(const std::string& path) override { edtDir = path; }
    void set_mask_text(const std::string& mask) override { cbExt = mask; }
    void show_page(engine::ListId shown) override { page = shown; }
    void set_start_caption(const std::string& caption) override { look.caption = caption; }
    void set_settings_enabled(bool enabled) override { look.settings_enabled = enabled; }
    void set_busy_cursor(bool busy) override { look.busy = busy; }
    void accept_drops() override { drops_accepted = true; }
    void hold_lists(bool held) override { lists_held = held; }
    void show_lines() override {
        ++show_lines_calls;
        if (fail_show_lines && fail_show_lines()) throw std::bad_alloc();
    }
    void show_ng_top() override { ++ng_top_calls; }
    void show_status(const StatusText& text) override {
        status = text;
        ++show_status_calls;
    }
    void handle_events() override {
        if (on_events) on_events();
    }
    void close_later() override { ++close_later_calls; }
    void report_later(std::exception_ptr error) override;
};

class FakeDialogs final : public FormDialogs {
public:
    std::vector<std::string> messages;
    std::vector<Look> looks_at_message;
    std::function<Look()> look;  // what the window looks like, for looks_at_message

    std::vector<std::string> chooser_captions;
    std::vector<std::string> chooser_starts;
    std::optional<std::string> chooser_answer;

    std::vector<SaveFileRequest> save_requests;
    std::optional<std::string> save_answer;
    std::function<void()> while_save_dialog_shown;

    std::vector<std::string> about_lines;
    std::vector<std::string> opened;

    void show_message(const std::string& text) override {
        messages.push_back(text);
        if (look) looks_at_message.push_back(look());
    }
    std::optional<std::string> choose_directory(const std::string& caption,
                                                const std::string& start) override {
        chooser_captions.push_back(caption);
        chooser_starts.push_back(start);
        return chooser_answer;
    }
    std::optional<std::string> choose_save_file(const SaveFileRequest& request) override {
        save_requests.push_back(request);
        if (while_save_dialog_shown) while_save_dialog_shown();
        return save_answer;
    }
    void show_about(const std::string& version_line) override {
        about_lines.push_back(version_line);
    }
    void open_text_file(const std::string& path) override { opened.push_back(path); }
};

// The last name of `path`, after its last separator (either kind).
inline std::string file_name(const std::string& path) {
    return path.substr(path.find_last_of("/\\") + 1);
}

// Checks archives by name: a name holding "locked" cannot be opened, one
// holding "bad" is damaged, any other is sound.
// `during_check` runs inside each check, on a worker thread.
class ScriptedArchiveCheck final : public engine::ArchiveCheck {
public:
    using DuringCheck =
        std::function<void(const std::string& path, const engine::ProgressHook& progress)>;

    engine::ArchiveAnswer check(const std::string& path,
                                const engine::ProgressHook& progress) override;
    std::vector<std::string> paths() const;

    DuringCheck during_check;  // set before a check starts, not while one runs

private:
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
};

// A FormCore over the fakes, with the host's text rules.
struct Form {
    explicit Form(unsigned workers = 2, std::string executable = "/opt/kestrow/kestrow",
                  SalvageArchive salvage_archive = {});

    ScriptedArchiveCheck archive_check;
    FakeControls controls;
    FakeDialogs dialogs;
    FormCore core;

    const std::vector<std::string>& lines(engine::ListId list) const {
        return core.lists().lines(list);
    }
    // Types `folder` into edtDir and clicks btnStart.
    void check(const std::string& folder) {
        controls.edtDir = folder;
        core.btnStartClick(Sender::btnStart);
    }
};

}  // namespace kestrow::ui_core::testing
