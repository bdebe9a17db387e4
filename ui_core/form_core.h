// The main window's decisions, written once for every toolkit: what TForm1's
// handlers do with the settings, the result lists, the check and the dialogs.
// A toolkit's window draws the controls, forwards its events to the handlers
// here, and answers through FormControls and FormDialogs.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/archive_check.h"
#include "engine/check_settings.h"
#include "engine/checker.h"
#include "engine/list_recorder.h"
#include "engine/result_lists.h"
#include "engine/text_rules.h"
#include "engine/worker_wake.h"
#include "ui_core/form_controls.h"
#include "ui_core/form_dialogs.h"
#include "ui_core/salvage_run.h"
#include "ui_core/status_text.h"
#include "ui_core/window_texts.h"

namespace kestrow::ui_core {

// Who started a check: btnStart itself shows the end message; the window (a
// dropped folder) leaves it to the drop's own message.
enum class Sender { btnStart, Form1 };

// What a toolkit's window hands over besides its controls and dialogs.
struct FormSetup {
    engine::ArchiveCheck& archive_check;  // checks every archive
    std::string executable_path;          // the program's real file, for its help text
    engine::TextRules rules;              // the host's
    unsigned workers = 1;                 // threads checking archives
    engine::Pause* pause = nullptr;       // how the window's thread waits for them
    SalvageArchive salvage_archive{};     // empty: salvage::salvage_archive
};

class FormCore : private engine::CheckSettings {
public:
    // The references must outlive the object; none is used before FormCreate.
    FormCore(FormControls& controls, FormDialogs& dialogs, const FormSetup& setup);
    FormCore(const FormCore&) = delete;
    FormCore& operator=(const FormCore&) = delete;

    // What lbList1, lbList2 and lbList3 show.
    const engine::ResultLists& lists() const { return lists_; }
    engine::ResultLists& lists() { return lists_; }

    // Whether a check runs (started by btnStartClick, ended when it returns).
    bool checking() const { return checking_; }
    // Whether a salvage runs (started by sbSalvageClick, ended when it returns).
    bool salvaging() const { return salvage_run_ != nullptr; }

    // Once the controls stand: the start-up values, and the command line's
    // arguments after the program's name (bytes): a folder to check at the
    // first activation, or a file to check at once; then a mask.
    void FormCreate(const std::vector<std::string>& arguments);
    // Every time the window becomes the active window.
    void FormActivate();
    // The window is asked to close: true when it may close now. During a check
    // the check is stopped and its running archive checks given up; the window
    // closes once the check has unwound. During a salvage the salvage stops
    // before its next member, and the window closes once it has.
    bool FormCloseQuery();

    // Start/Stop: starts a check while idle, requests a stop while checking;
    // nothing while a salvage runs.
    void btnStartClick(Sender sender);
    void sbDirChoiceClick();
    // File > New: empties the three lists and the status bar's counts with them.
    void New1Click();
    // File > Save: writes the list of the page shown to a text file.
    void Save1Click();
    // Make Del Bat: writes a delete command for every NG line to a batch file
    // (or a shell script); the NG list stays as it was.
    void sbDelBatClick();
    // Salvage: after a folder is chosen, writes the sound members of every NG
    // archive into a folder of its own there (with a report beside it) and
    // tells how many were kept. Not while a check runs. The members are
    // written by a thread of their own while the window handles its events,
    // busy, its settings disabled. An archive that could not be salvaged
    // reaches the error box once the others are done.
    void sbSalvageClick();
    void Contents2Click();
    void About1Click();
    // Nothing while a salvage runs. Checks dropped items in order: a folder through btnStartClick
    // (with the window as Sender), anything else as a named file; one message at the end.
    void WMDropFiles(const std::vector<std::string>& paths);

    // Brings the status bar up to date: after the page shown or the current
    // line of lbList1 or lbList3 changed.
    void show_status();

private:
    class IdleLookOnExit;
    class SalvagingLook;

    std::string mask_text() const override;
    bool sub_dirs() const override;
    bool abort_requested() const override;

    void SetControlsEnabled(bool enabled);
    // Checks a file named from outside (command line, dropped item) and shows its lines.
    void check_named_file(const std::string& path);
    // Between the check's entries and while it waits for its workers.
    void during_check();
    // Salvages `archives` into `folder` on a thread of its own; the window
    // handles its events meanwhile.
    SalvageTally salvage_in_background(std::vector<std::string> archives,
                                       const std::string& folder);

    FormControls& controls_;
    FormDialogs& dialogs_;
    std::string executable_path_;
    engine::TextRules rules_;
    engine::ResultLists lists_;
    engine::ListRecorder recorder_{lists_};
    engine::Checker checker_;
    engine::PollPause poll_pause_;
    engine::Pause& pause_;  // how this thread waits for the salvage
    SalvageArchive salvage_archive_;
    SalvageRun* salvage_run_ = nullptr;  // the salvage running, while one runs

    bool FAbort = false;
    bool FAutoStart = false;
    bool checking_ = false;
    bool close_requested_ = false;
    std::string check_note_;  // shown in the status bar once the check has ended
    CheckProgress progress_;
    std::string SaveDialog2_file_name_ = "LhaDel.bat";  // offered by Make Del Bat
    std::string salvage_folder_;                        // the last one Salvage chose

    // During a check the window is redrawn a few times a second, as often as
    // the eye follows a count, and seldom enough that drawing does not take the
    // processors from the workers. A list view may lay out all its lines again
    // when lines are added, which takes long for very long lists: the views
    // are brought up to date only after four times the last update's cost has
    // passed, if that is longer.
    std::chrono::steady_clock::time_point lines_shown_{};
    std::chrono::steady_clock::duration show_lines_cost_{};
    std::chrono::steady_clock::time_point status_shown_{};
};

}  // namespace kestrow::ui_core
