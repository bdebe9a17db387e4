#include "ui_core/form_core.h"

#include <algorithm>
#include <stdexcept>

#include "engine/file_search.h"
#include "i18n/reason_text.h"
#include "i18n/text.h"
#include "output/list_files.h"
#include "platform/escaped.h"
#include "ui_core/help_file.h"
#include "ui_core/version_text.h"

namespace kestrow::ui_core {
namespace {

using engine::ListId;
using i18n::tr;
using Clock = std::chrono::steady_clock;

// How often a running check's new lines and counts are drawn at most.
constexpr std::chrono::milliseconds kRedrawInterval{200};

// The process's current folder as bytes; empty when it has been removed or
// cannot be found.
std::string current_folder_or_none() {
    try {
        return engine::current_folder().value_or(std::string{});
    } catch (const std::runtime_error&) {
        return {};
    }
}

// "All Files" matches every name: "*.*" on Windows, "*" elsewhere.
FileFilter all_files(const engine::TextRules& rules) {
    return {tr("All Files"), rules.style == engine::PathStyle::Windows ? "*.*" : "*"};
}

// Where there is a POSIX shell, the delete commands can also be a script.
std::vector<FileFilter> delete_file_filters(const engine::TextRules& rules) {
    std::vector<FileFilter> filters = {{tr("Batch Files"), "*.Bat"}};
    if (rules.style == engine::PathStyle::Posix) filters.push_back({tr("Shell Scripts"), "*.sh"});
    filters.push_back(all_files(rules));
    return filters;
}

// Leaves lbList3 showing its top with no line selected, also when the
// handler it guards throws.
class NgTopOnExit {
public:
    explicit NgTopOnExit(FormControls& controls) : controls_(controls) {}
    ~NgTopOnExit() { controls_.show_ng_top(); }
    NgTopOnExit(const NgTopOnExit&) = delete;
    NgTopOnExit& operator=(const NgTopOnExit&) = delete;

private:
    FormControls& controls_;
};

}  // namespace

// Puts the window back into its idle look when a check leaves btnStartClick,
// also when the scan throws; a close asked for during the check happens then.
class FormCore::IdleLookOnExit {
public:
    explicit IdleLookOnExit(FormCore& form) : form_(form) {}
    ~IdleLookOnExit() {
        FormControls& controls = form_.controls_;
        form_.checking_ = false;
        controls.hold_lists(false);
        form_.SetControlsEnabled(true);
        controls.set_start_caption(start_caption());
        controls.set_busy_cursor(false);
        if (form_.close_requested_) {
            form_.close_requested_ = false;
            controls.close_later();
        }
        // The views catch up last. Their failure (memory running out) must not
        // leave a destructor: it reaches the error handler from the event loop.
        try {
            controls.show_lines();
            form_.show_status();
        } catch (...) {
            controls.report_later(std::current_exception());
        }
    }
    IdleLookOnExit(const IdleLookOnExit&) = delete;
    IdleLookOnExit& operator=(const IdleLookOnExit&) = delete;

private:
    FormCore& form_;
};

FormCore::FormCore(FormControls& controls, FormDialogs& dialogs, const FormSetup& setup)
    : controls_(controls),
      dialogs_(dialogs),
      executable_path_(setup.executable_path),
      rules_(setup.rules),
      checker_(recorder_, setup.archive_check, *this, setup.rules, setup.workers, setup.pause),
      pause_(setup.pause != nullptr ? *setup.pause : poll_pause_),
      salvage_archive_(setup.salvage_archive) {
    checker_.set_idle_hook([this] { during_check(); });
}

void FormCore::FormCreate(const std::vector<std::string>& arguments) {
    FAutoStart = false;
    controls_.show_page(ListId::All);
    if (arguments.empty()) {
        controls_.set_directory(current_folder_or_none());
    } else {
        if (engine::names_existing_folder(arguments[0])) {
            controls_.set_directory(arguments[0]);
            FAutoStart = true;
        } else {
            check_named_file(arguments[0]);
        }
        if (arguments.size() >= 2) controls_.set_mask_text(arguments[1]);
    }
    controls_.accept_drops();
    show_status();
}

void FormCore::FormActivate() {
    // Cleared first: the check handles events, and a later activation during
    // it must not start (or stop) anything.
    const bool auto_start = FAutoStart;
    FAutoStart = false;
    if (auto_start) btnStartClick(Sender::btnStart);
}

bool FormCore::FormCloseQuery() {
    if (salvage_run_ != nullptr) {
        salvage_run_->stop();
        close_requested_ = true;
        return false;
    }
    if (!checking_) return true;
    // The check runs inside btnStartClick further down the stack: stop it,
    // give up the archives being checked at once (their results would be
    // thrown away), and close once it has unwound.
    FAbort = true;
    close_requested_ = true;
    checker_.abandon();
    return false;
}

void FormCore::WMDropFiles(const std::vector<std::string>& paths) {
    if (salvage_run_ != nullptr) return;
    FAbort = false;
    for (const std::string& path : paths) {
        if (engine::names_existing_folder(path)) {
            controls_.set_directory(path);
            btnStartClick(Sender::Form1);
        } else {
            check_named_file(path);
        }
        if (FAbort) break;
    }
    dialogs_.show_message(FAbort ? interrupted_message() : finished_message());
}

void FormCore::check_named_file(const std::string& path) {
    // During a running check (a drop handled while the window waits for its
    // workers) the file's lines land among that check's lines.
    checker_.CheckFile(path);
    checker_.finish();
    controls_.show_lines();
    show_status();
}

std::string FormCore::mask_text() const {
    return controls_.mask_text();
}

bool FormCore::sub_dirs() const {
    return controls_.sub_dirs();
}

bool FormCore::abort_requested() const {
    return FAbort;
}

void FormCore::SetControlsEnabled(bool enabled) {
    controls_.set_settings_enabled(enabled);
}

void FormCore::btnStartClick(Sender sender) {
    if (salvage_run_ != nullptr) return;
    if (checking_) {
        FAbort = true;
        return;
    }
    FAbort = false;
    checking_ = true;
    const IdleLookOnExit idle_look(*this);
    SetControlsEnabled(false);
    controls_.set_busy_cursor(true);
    controls_.set_start_caption(stop_caption());

    recorder_.reset_counts();
    check_note_.clear();
    controls_.hold_lists(true);
    progress_.start(lists_);
    // The archives are checked by worker threads; this thread waits for them
    // while the window handles its events, and records their results in the
    // order of the scan.
    checker_.SearchDir(controls_.directory());
    checker_.finish();
    // The last lines are drawn, and the window's events handled, before the
    // end's status and idle look, not after all of them.
    controls_.show_lines();
    controls_.handle_events();
    check_note_ = check_note(recorder_.unreadable_folders(), recorder_.unopened_archives());
    // Only a whole check that read every folder can tell that no file matched.
    if (checker_.files_matched() == 0 && !FAbort && recorder_.unreadable_folders() == 0)
        check_note_ = no_file_matched_note(controls_.mask_text(), rules_);
    show_status();
    // The end message shows while the window still has its checking look.
    if (sender == Sender::btnStart && !close_requested_) {
        dialogs_.show_message(FAbort ? interrupted_message() : finished_message());
    }
}

void FormCore::during_check() {
    const Clock::time_point now = Clock::now();
    if (now - lines_shown_ >= std::max<Clock::duration>(kRedrawInterval, 4 * show_lines_cost_)) {
        controls_.show_lines();
        lines_shown_ = Clock::now();
        show_lines_cost_ = lines_shown_ - now;
        // The window's events (the new lines' drawing among them) come
        // before the status is drawn too, not after both.
        controls_.handle_events();
    }
    if (now - status_shown_ >= kRedrawInterval) {
        show_status();
        status_shown_ = now;
    }
    controls_.handle_events();
}

void FormCore::show_status() {
    if (checking_) {
        controls_.show_status(progress_.status(lists_));
        return;
    }
    // The selected line's reason: why an NG archive is damaged, or why an ALL
    // line was not checked.
    std::string note;
    const ListId page = controls_.shown_page();
    if (page != ListId::Ok) {
        const std::optional<std::size_t> line = controls_.selected_line(page);
        if (line && *line < lists_.size(page))
            note = platform::escaped(i18n::reason_text(lists_.reason(page, *line)),
                                     platform::Escaping::Display);
    }
    controls_.show_status(idle_status(lists_, note.empty() ? check_note_ : note));
}

void FormCore::sbDirChoiceClick() {
    if (checking_) return;  // reached only past its disabled button, while a check runs
    // The chooser opens at the folder in edtDir when there is one, else at the
    // process's current folder.
    std::string start = controls_.directory();
    if (engine::names_existing_folder(start)) {
        start = engine::resolve_named_path(start, rules_).path;
    } else {
        start = current_folder_or_none();
    }
    const std::optional<std::string> chosen = dialogs_.choose_directory(chooser_caption(), start);
    if (chosen) controls_.set_directory(*chosen);
}

void FormCore::New1Click() {
    if (checking_) return;  // reached only past its disabled menu, while a check runs
    lists_.clear();
    // The counts and the last check's note go with the lines they told of.
    check_note_.clear();
    show_status();
}

void FormCore::Save1Click() {
    if (checking_) return;  // reached only past its disabled menu, while a check runs
    static const char* const kNames[] = {"LhaList.Txt", "LhaOK.Txt", "LhaNG.Txt"};
    const SaveFileRequest SaveDialog1{kNames[static_cast<int>(controls_.shown_page())],
                                      {{tr("Text Files"), "*.Txt"}, all_files(rules_)},
                                      {}};
    const std::optional<std::string> chosen = dialogs_.choose_save_file(SaveDialog1);
    if (!chosen) return;
    // The page shown now decides which list is written.
    output::write_list_file(*chosen, lists_.lines(controls_.shown_page()));
}

void FormCore::sbDelBatClick() {
    // The NG paths present when the button was pressed: a running check may
    // add lines while the dialog is open, and they are not part of this batch.
    // Each path is absolute, made so when it was checked: the batch deletes
    // the same files wherever it is run.
    const std::vector<std::string> ng_paths = lists_.ng_absolute_paths();
    const SaveFileRequest SaveDialog2{SaveDialog2_file_name_, delete_file_filters(rules_), "bat"};
    const std::optional<std::string> chosen = dialogs_.choose_save_file(SaveDialog2);
    if (!chosen) return;
    SaveDialog2_file_name_ = *chosen;
    const NgTopOnExit top(controls_);
    output::write_delete_file(*chosen, ng_paths);
}

// Shows the window busy, its settings disabled, while a salvage runs, and
// idle again when it ends, also when the window's events throw; a close
// asked for during the salvage happens then.
class FormCore::SalvagingLook {
public:
    SalvagingLook(FormCore& form, SalvageRun& run) : form_(form) {
        form_.salvage_run_ = &run;
        form_.SetControlsEnabled(false);
        form_.controls_.set_busy_cursor(true);
    }
    ~SalvagingLook() {
        form_.salvage_run_ = nullptr;
        form_.SetControlsEnabled(true);
        form_.controls_.set_busy_cursor(false);
    }
    SalvagingLook(const SalvagingLook&) = delete;
    SalvagingLook& operator=(const SalvagingLook&) = delete;

private:
    FormCore& form_;
};

SalvageTally FormCore::salvage_in_background(std::vector<std::string> archives,
                                             const std::string& folder) {
    SalvageRun run(std::move(archives), folder, salvage_archive_);
    const SalvagingLook look(*this, run);
    while (!run.ended()) {
        pause_.wait(run.wake(), engine::kIdleInterval);
        controls_.handle_events();
    }
    return run.tally();
}

void FormCore::sbSalvageClick() {
    if (salvage_run_ != nullptr) return;  // clicked again while it runs
    if (checking_) {
        dialogs_.show_message(salvage_during_check_message());
        return;
    }
    const std::vector<std::string> ng_paths = lists_.ng_absolute_paths();
    const std::optional<std::string> chosen =
        dialogs_.choose_directory(salvage_chooser_caption(), salvage_folder_);
    if (!chosen) return;
    salvage_folder_ = *chosen;
    const SalvageTally tally = salvage_in_background(ng_paths, *chosen);
    if (close_requested_) {
        // Stopped by the close: what was written stays, and the window goes.
        close_requested_ = false;
        controls_.close_later();
        return;
    }
    dialogs_.show_message(salvage_message(tally));
    if (tally.first_error) std::rethrow_exception(tally.first_error);
}

void FormCore::Contents2Click() {
    // Like a missing program for it, a missing help text is not reported:
    // nothing is handed on then, so that no opener reports it either.
    const std::string help = help_file_path(executable_path_, rules_);
    if (engine::names_existing_file(help)) dialogs_.open_text_file(help);
}

void FormCore::About1Click() {
    dialogs_.show_about(about_version_line());
}

}  // namespace kestrow::ui_core
