// The main window drawn with Qt: the settings row, the Start/Stop button, the
// three result pages, the File and Help menus and the status bar. What the
// handlers decide is FormCore's (ui_core/); this window draws, forwards its
// events and answers FormCore's questions and requests.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive_check.h"
#include "engine/checker.h"
#include "ui/event_loop_pause.h"
#include "ui/qt_form_dialogs.h"
#include "ui/result_list_model.h"
#include "ui/status_line.h"
#include "ui_core/form_controls.h"
#include "ui_core/form_core.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QMenu;
class QTabWidget;
class QToolButton;

namespace kestrow::ui {

class Dialogs;
class TfrmAbort;
class PathEdit;
class PushButton;

class TForm1 : public QMainWindow, private ui_core::FormControls {
    Q_OBJECT
public:
    // Every archive goes through `archive_check`, on one worker thread per
    // processor unless `workers` says otherwise; every dialog through
    // `dialogs`. `arguments` are the command line's after the program's name,
    // as bytes: a folder to check once the window is first activated, or a
    // file to check at once; then a mask. `salvage_archive` salvages each NG
    // archive for Salvage... (empty: the salvage of salvage/).
    TForm1(Dialogs& dialogs, engine::ArchiveCheck& archive_check,
           const std::vector<std::string>& arguments = {}, QWidget* parent = nullptr,
           unsigned workers = engine::default_workers(),
           ui_core::SalvageArchive salvage_archive = {});
    ~TForm1() override;

    // The handlers, as FormCore decides them. btnStartClick shows the end
    // message only when `Sender` is btnStart itself.
    void btnStartClick(QObject* Sender);
    void sbDirChoiceClick();
    void New1Click();
    void Save1Click();
    void sbDelBatClick();
    void sbSalvageClick();
    void Exit1Click();
    void Contents2Click();
    void About1Click();
    void WMDropFiles(const std::vector<std::string>& paths);

    // The about box About1Click shows; it outlives the window.
    void set_about_box(TfrmAbort& box);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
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

    // Runs a handler of FormCore; an error that leaves it goes to the error box.
    template <class Handler>
    void guarded(Handler&& handler);

    void create_menu();
    QFrame* create_settings_panel();
    QTabWidget* create_pages();
    QListView* create_list(const QString& name, ResultListModel& model);

    Dialogs& dialogs_;
    QtFormDialogs form_dialogs_;
    EventLoopPause pause_;
    ui_core::FormCore core_;
    ResultListModel all_model_;
    ResultListModel ok_model_;
    ResultListModel ng_model_;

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
    PushButton* btnStart = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* tsList1 = nullptr;
    QWidget* tsList2 = nullptr;
    QWidget* tsList3 = nullptr;
    QListView* lbList1 = nullptr;
    QListView* lbList2 = nullptr;
    QListView* lbList3 = nullptr;
    QWidget* Panel2 = nullptr;
    QToolButton* sbDelBat = nullptr;
    QToolButton* sbSalvage = nullptr;

    std::unique_ptr<StatusLine> status_;
};

}  // namespace kestrow::ui
