// The main window: the settings row, the Start/Stop button, the three result
// pages and the File and Help menus, with the handlers that run a check.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive_check.h"
#include "engine/check_settings.h"
#include "engine/checker.h"
#include "engine/list_recorder.h"
#include "engine/result_lists.h"
#include "ui/event_loop_pause.h"
#include "ui/result_list_model.h"
#include "ui/status_line.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kestrow::ui {

class Dialogs;
class TfrmAbort;
class PathEdit;

class TForm1 : public QMainWindow, private engine::CheckSettings {
    Q_OBJECT
public:
    // Every archive goes through `archive_check`, on one worker thread per
    // processor unless `workers` says otherwise; every dialog through
    // `dialogs`. `arguments` are the command line's after the program's name,
    // as bytes: a folder to check once the window is first activated, or a
    // file to check at once; then a mask.
    TForm1(Dialogs& dialogs, engine::ArchiveCheck& archive_check,
           const std::vector<std::string>& arguments = {}, QWidget* parent = nullptr,
           unsigned workers = engine::default_workers());
    ~TForm1() override;

    // Start/Stop: starts a check while idle, requests a stop while checking.
    // The end message is shown only when `Sender` is btnStart itself.
    void btnStartClick(QObject* Sender);
    void sbDirChoiceClick();
    void New1Click();
    // File > Save: writes the list of the page shown to a text file.
    void Save1Click();
    // Make Del Bat: writes a delete command for every NG line to a batch file
    // (or a shell script); the NG list stays as it was.
    void sbDelBatClick();
    void Exit1Click();
    void Contents2Click();
    void About1Click();

    // The about box About1Click shows; it outlives the window.
    void set_about_box(TfrmAbort& box);

    // Checks dropped items in order: a folder through btnStartClick (with the
    // window as Sender), anything else with CheckFile; one message at the end.
    void WMDropFiles(const std::vector<std::string>& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class IdleLookOnExit;

    // The check settings, read from the controls while a scan runs.
    std::string mask_text() const override;
    bool sub_dirs() const override;
    bool abort_requested() const override;

    void FormCreate(const std::vector<std::string>& arguments);
    // Checks a file named from outside (command line, dropped item) and shows its lines.
    void check_named_file(const std::string& path);
    void FormActivate();
    void SetControlsEnabled(bool enabled);
    bool checking() const;
    engine::ListId shown_list() const;

    // Shows what the check appended and lets the window handle its pending events.
    void dispatch_events();
    void show_appended_lines();
    void hold_views(bool held);
    void show_status();
    // What the status bar says after a check that could not read everything.
    QString unreadable_note() const;

    void create_menu();
    QFrame* create_settings_panel();
    QTabWidget* create_pages();
    QListView* create_list(const QString& name, ResultListModel& model);

    Dialogs& dialogs_;
    TfrmAbort* frmAbort = nullptr;
    engine::ResultLists lists_;
    ResultListModel all_model_;
    ResultListModel ok_model_;
    ResultListModel ng_model_;
    engine::ListRecorder recorder_{lists_};
    EventLoopPause pause_;
    engine::Checker checker_;

    bool FAbort = false;
    bool FAutoStart = false;
    bool close_requested_ = false;
    QString check_note_;             // shown in the status bar once the check has ended
    QElapsedTimer lines_shown_;      // since the views were last brought up to date
    qint64 show_lines_cost_ms_ = 0;  // what that took

    QMenu* File1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Contents2 = nullptr;
    QAction* About1 = nullptr;

    QFrame* Panel1 = nullptr;
    QLabel* Directory = nullptr;
    PathEdit* edtDir = nullptr;
    QToolButton* sbDirChoice = nullptr;
    QCheckBox* chkSubDir = nullptr;
    QComboBox* cbExt = nullptr;
    QPushButton* btnStart = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* tsList1 = nullptr;
    QWidget* tsList2 = nullptr;
    QWidget* tsList3 = nullptr;
    QListView* lbList1 = nullptr;
    QListView* lbList2 = nullptr;
    QListView* lbList3 = nullptr;
    QWidget* Panel2 = nullptr;
    QToolButton* sbDelBat = nullptr;
    QString SaveDialog2_file_name_ = QStringLiteral("LhaDel.bat");  // offered by Make Del Bat

    std::unique_ptr<StatusLine> status_;
};

}  // namespace kestrow::ui
