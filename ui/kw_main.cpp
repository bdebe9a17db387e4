#include "ui/kw_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/file_search.h"
#include "engine/host_text_rules.h"
#include "output/list_files.h"
#include "ui/dialogs.h"
#include "ui/display_text.h"
#include "ui/error_handler.h"
#include "ui/file_name_bytes.h"
#include "ui/fonts.h"
#include "ui/help_file.h"
#include "ui/kw_abrt.h"
#include "ui/local_file_url.h"
#include "ui/path_edit.h"

namespace kestrow::ui {
namespace {

using engine::ListId;

const QString kStartCaption = QStringLiteral("検査開始");
const QString kStopCaption = QStringLiteral("中止");
const QString kFinished = QStringLiteral("終了しました");
const QString kInterrupted = QStringLiteral("検査を中断しました");
const QString kChooserCaption = QStringLiteral("ﾃﾞｨﾚｸﾄﾘの選択");
const QStringList kListFileFilters = {QStringLiteral("Text Files (*.Txt)"),
                                      QStringLiteral("All Files (*)")};
const QStringList kDeleteFileFilters = {QStringLiteral("Batch Files (*.Bat)"),
                                        QStringLiteral("Shell Scripts (*.sh)"),
                                        QStringLiteral("All Files (*)")};

// The designed window is 459 x 326 pixels with its frame at 96 dpi; without
// caption, borders and menu that leaves 451 x 280 for the pages and the panel.
constexpr int kClientWidth = 451;
constexpr int kPagesAndPanelHeight = 280;
constexpr int kPanelHeight = 54;
constexpr int kDelBatPanelHeight = 33;

template <class Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// The process's current folder as bytes; empty when it has been removed or
// cannot be found.
std::string current_folder_or_none() {
    try {
        return engine::current_folder().value_or(std::string{});
    } catch (const std::runtime_error&) {
        return {};
    }
}

// Leaves a list showing its top with no line selected, also when the
// handler it guards throws.
class ShowTopOnExit {
public:
    explicit ShowTopOnExit(QListView* list) : list_(list) {}
    ~ShowTopOnExit() {
        list_->selectionModel()->clear();
        list_->scrollToTop();
    }
    ShowTopOnExit(const ShowTopOnExit&) = delete;
    ShowTopOnExit& operator=(const ShowTopOnExit&) = delete;

private:
    QListView* list_;
};

}  // namespace

// Puts the window back into its idle look when a check leaves btnStartClick,
// also when the scan throws; a close asked for during the check happens then.
class TForm1::IdleLookOnExit {
public:
    explicit IdleLookOnExit(TForm1& form) : form_(form) {}
    ~IdleLookOnExit() {
        form_.hold_views(false);
        form_.SetControlsEnabled(true);
        form_.btnStart->setText(kStartCaption);
        QApplication::restoreOverrideCursor();
        if (form_.close_requested_) {
            form_.close_requested_ = false;
            QMetaObject::invokeMethod(&form_, &QWidget::close, Qt::QueuedConnection);
        }
        // The views catch up last. Their failure (memory running out) must not
        // leave a destructor: it reaches the error handler from the event loop.
        try {
            form_.show_appended_lines();
            form_.show_status();
        } catch (...) {
            report_later(std::current_exception());
        }
    }
    IdleLookOnExit(const IdleLookOnExit&) = delete;
    IdleLookOnExit& operator=(const IdleLookOnExit&) = delete;

private:
    static void report_later(std::exception_ptr error) {
        try {
            QMetaObject::invokeMethod(
                qApp, [error] { std::rethrow_exception(error); }, Qt::QueuedConnection);
        } catch (...) {
            // Not even the report could be queued: there is no memory left to tell it with.
        }
    }

    TForm1& form_;
};

TForm1::TForm1(Dialogs& dialogs, engine::ArchiveCheck& archive_check,
               const std::vector<std::string>& arguments, QWidget* parent, unsigned workers)
    : QMainWindow(parent),
      dialogs_(dialogs),
      all_model_(lists_, ListId::All),
      ok_model_(lists_, ListId::Ok),
      ng_model_(lists_, ListId::Ng),
      checker_(recorder_, archive_check, *this, engine::host_text_rules(), workers, &pause_) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrow Version 1.00"));
    setFont(proportional_gothic(12));

    create_menu();
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(create_pages(), 1);
    layout->addWidget(create_settings_panel());
    setCentralWidget(client);
    status_ = std::make_unique<StatusLine>(statusBar());

    // Panel1 comes first in the tab order, then the pages.
    setTabOrder(btnStart, edtDir);
    setTabOrder(edtDir, chkSubDir);
    setTabOrder(chkSubDir, cbExt);
    setTabOrder(cbExt, PageControl1);

    checker_.set_idle_hook([this] { dispatch_events(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { show_status(); });
    connect(lbList3->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { show_status(); });

    move(35, 103);
    resize(kClientWidth, menuBar()->sizeHint().height() + kPagesAndPanelHeight +
                             statusBar()->sizeHint().height());
    FormCreate(arguments);
    show_status();
}

TForm1::~TForm1() = default;

void TForm1::create_menu() {
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    New1 = File1->addAction(QStringLiteral("&New"));
    New1->setObjectName(QStringLiteral("New1"));
    Save1 = File1->addAction(QStringLiteral("&Save"));
    Save1->setObjectName(QStringLiteral("Save1"));
    File1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Exit1 = File1->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents2 = Help1->addAction(QStringLiteral("&Contents"));
    Contents2->setObjectName(QStringLiteral("Contents2"));
    About1 = Help1->addAction(QStringLiteral("&About..."));
    About1->setObjectName(QStringLiteral("About1"));

    connect(New1, &QAction::triggered, this,
            [this] { run_guarded(dialogs_, [this] { New1Click(); }); });
    connect(Save1, &QAction::triggered, this,
            [this] { run_guarded(dialogs_, [this] { Save1Click(); }); });
    connect(Exit1, &QAction::triggered, this,
            [this] { run_guarded(dialogs_, [this] { Exit1Click(); }); });
    connect(Contents2, &QAction::triggered, this,
            [this] { run_guarded(dialogs_, [this] { Contents2Click(); }); });
    connect(About1, &QAction::triggered, this,
            [this] { run_guarded(dialogs_, [this] { About1Click(); }); });
}

QFrame* TForm1::create_settings_panel() {
    Panel1 = new QFrame;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setFixedHeight(kPanelHeight);

    Directory = place(new QLabel(QStringLiteral("Directory"), Panel1), "Directory", 8, 8, 50, 13);
    Directory->adjustSize();
    edtDir = place(new PathEdit(Panel1), "edtDir", 60, 4, 121, 20);
    // Fonts wider than the designed one would make the label touch edtDir: it
    // then moves left just enough to keep a small gap.
    const int label_room = edtDir->x() - 4;
    if (Directory->geometry().right() >= label_room)
        Directory->move(std::max(0, label_room - Directory->width()), Directory->y());
    sbDirChoice = place(new QToolButton(Panel1), "sbDirChoice", 184, 4, 21, 21);
    sbDirChoice->setText(QStringLiteral("..."));
    sbDirChoice->setFocusPolicy(Qt::NoFocus);
    chkSubDir =
        place(new QCheckBox(QStringLiteral("SubDirectory"), Panel1), "chkSubDir", 220, 8, 85, 13);
    chkSubDir->setLayoutDirection(Qt::RightToLeft);  // the text stands left of the box
    chkSubDir->resize(chkSubDir->sizeHint().expandedTo(chkSubDir->size()));
    chkSubDir->setChecked(true);
    cbExt = place(new QComboBox(Panel1), "cbExt", 60, 28, 145, 20);
    cbExt->setEditable(true);
    cbExt->addItems({QStringLiteral("*.lzh"), QStringLiteral("*.*")});
    cbExt->setCurrentText(QStringLiteral("*.lzh"));
    // The scan gets the mask as typed: no completion from the items, and
    // Enter does not add the text to them.
    cbExt->setCompleter(nullptr);
    cbExt->setInsertPolicy(QComboBox::NoInsert);
    btnStart = place(new QPushButton(kStartCaption, Panel1), "btnStart", 356, 16, 75, 25);

    connect(btnStart, &QPushButton::clicked, this,
            [this] { run_guarded(dialogs_, [this] { btnStartClick(btnStart); }); });
    connect(sbDirChoice, &QToolButton::clicked, this,
            [this] { run_guarded(dialogs_, [this] { sbDirChoiceClick(); }); });
    return Panel1;
}

QTabWidget* TForm1::create_pages() {
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    tsList1 = new QWidget;
    tsList1->setObjectName(QStringLiteral("tsList1"));
    lbList1 = create_list(QStringLiteral("lbList1"), all_model_);
    (new QVBoxLayout(tsList1))->addWidget(lbList1);

    tsList2 = new QWidget;
    tsList2->setObjectName(QStringLiteral("tsList2"));
    lbList2 = create_list(QStringLiteral("lbList2"), ok_model_);
    (new QVBoxLayout(tsList2))->addWidget(lbList2);

    tsList3 = new QWidget;
    tsList3->setObjectName(QStringLiteral("tsList3"));
    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(kDelBatPanelHeight);
    sbDelBat = place(new QToolButton(Panel2), "sbDelBat", 8, 4, 81, 21);
    sbDelBat->setText(QStringLiteral("Make Del Bat"));
    sbDelBat->setFocusPolicy(Qt::NoFocus);
    connect(sbDelBat, &QToolButton::clicked, this,
            [this] { run_guarded(dialogs_, [this] { sbDelBatClick(); }); });
    lbList3 = create_list(QStringLiteral("lbList3"), ng_model_);
    auto* ng_layout = new QVBoxLayout(tsList3);
    ng_layout->addWidget(Panel2);
    ng_layout->addWidget(lbList3, 1);

    for (QWidget* page : {tsList1, tsList2, tsList3}) {
        page->layout()->setContentsMargins(0, 0, 0, 0);
        page->layout()->setSpacing(0);
    }
    PageControl1->addTab(tsList1, QStringLiteral("ALL"));
    PageControl1->addTab(tsList2, QStringLiteral("OK"));
    PageControl1->addTab(tsList3, QStringLiteral("NG"));
    return PageControl1;
}

QListView* TForm1::create_list(const QString& name, ResultListModel& model) {
    auto* list = new QListView;
    list->setObjectName(name);
    list->setFont(fixed_gothic(15));
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, Qt::black);
    list->setPalette(palette);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    // A path too long for the page keeps its start and its file name in view.
    list->setTextElideMode(Qt::ElideMiddle);
    list->setModel(&model);
    // The selection follows the newest line, and the list scrolls to it when
    // shown (a hidden list is not laid out for every batch, which would cost a
    // check of a million lines its speed).
    connect(&model, &QAbstractItemModel::rowsInserted, list,
            [list, &model](const QModelIndex&, int, int last) {
                list->setCurrentIndex(model.index(last));
            });
    return list;
}

void TForm1::FormCreate(const std::vector<std::string>& arguments) {
    FAutoStart = false;
    PageControl1->setCurrentWidget(tsList1);
    if (arguments.empty()) {
        edtDir->set_path(current_folder_or_none());
    } else {
        if (engine::names_existing_folder(arguments[0])) {
            edtDir->set_path(arguments[0]);
            FAutoStart = true;
        } else {
            check_named_file(arguments[0]);
        }
        if (arguments.size() >= 2) cbExt->setCurrentText(QFile::decodeName(arguments[1].c_str()));
    }
    // Dropped items are handled by the window, also where they land on an edit.
    setAcceptDrops(true);
    edtDir->setAcceptDrops(false);
    cbExt->lineEdit()->setAcceptDrops(false);
}

void TForm1::FormActivate() {
    // Cleared first: the check dispatches events, and a later activation
    // during it must not start (or stop) anything.
    const bool auto_start = FAutoStart;
    FAutoStart = false;
    if (auto_start) btnStartClick(btnStart);
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) {
        run_guarded(dialogs_, [this] { FormActivate(); });
    }
    return handled;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    // The path as the file system's bytes: taken from the URL's percent
    // encoding, never through text.
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        paths.push_back(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    }
    event->acceptProposedAction();
    // Checked once the drop itself has ended, so that the program the items
    // came from is not kept waiting.
    QMetaObject::invokeMethod(
        this, [this, paths] { run_guarded(dialogs_, [this, &paths] { WMDropFiles(paths); }); },
        Qt::QueuedConnection);
}

void TForm1::WMDropFiles(const std::vector<std::string>& paths) {
    FAbort = false;
    for (const std::string& path : paths) {
        if (engine::names_existing_folder(path)) {
            edtDir->set_path(path);
            btnStartClick(this);
        } else {
            check_named_file(path);
        }
        if (FAbort) break;
    }
    dialogs_.show_message(FAbort ? kInterrupted : kFinished);
}

void TForm1::check_named_file(const std::string& path) {
    // During a running check (a drop handled while the window waits for its
    // workers) the file's lines land among that check's lines.
    checker_.CheckFile(path);
    checker_.finish();
    show_appended_lines();
    show_status();
}

std::string TForm1::mask_text() const {
    return file_name_bytes(cbExt->currentText());
}

bool TForm1::sub_dirs() const {
    return chkSubDir->isChecked();
}

bool TForm1::abort_requested() const {
    return FAbort;
}

bool TForm1::checking() const {
    return btnStart->text() != kStartCaption;
}

void TForm1::SetControlsEnabled(bool enabled) {
    edtDir->setEnabled(enabled);
    cbExt->setEnabled(enabled);
    sbDirChoice->setEnabled(enabled);
    chkSubDir->setEnabled(enabled);
    File1->menuAction()->setEnabled(enabled);
    Help1->menuAction()->setEnabled(enabled);
}

void TForm1::btnStartClick(QObject* Sender) {
    if (checking()) {
        FAbort = true;
        return;
    }
    FAbort = false;
    SetControlsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnStart->setText(kStopCaption);

    recorder_.reset_counts();
    check_note_.clear();
    hold_views(true);
    const IdleLookOnExit idle_look(*this);
    status_->start_check(lists_);
    // The archives are checked by worker threads; this thread waits for them
    // in an event loop and records their results in the order of the scan.
    checker_.SearchDir(edtDir->path());
    checker_.finish();
    check_note_ = unreadable_note();
    show_appended_lines();
    show_status();
    // The end message shows while the window still has its checking look.
    if (Sender == btnStart && !close_requested_) {
        dialogs_.show_message(FAbort ? kInterrupted : kFinished);
    }
}

void TForm1::dispatch_events() {
    // A list view lays out all its lines again when lines are added, which
    // takes long for very long lists: the views are brought up to date only
    // after four times the last update's cost has passed, so that they take at
    // most a fifth of the check's time.
    if (!lines_shown_.isValid() || lines_shown_.elapsed() >= 4 * show_lines_cost_ms_) {
        QElapsedTimer cost;
        cost.start();
        show_appended_lines();
        show_lines_cost_ms_ = cost.elapsed();
        lines_shown_.start();
    }
    show_status();
    QCoreApplication::processEvents();
}

void TForm1::hold_views(bool held) {
    for (ResultListModel* model : {&all_model_, &ok_model_, &ng_model_})
        model->hold(held);
}

void TForm1::show_appended_lines() {
    all_model_.sync();
    ok_model_.sync();
    ng_model_.sync();
}

void TForm1::show_status() {
    if (checking()) {
        status_->show_checking(lists_);
        return;
    }
    QString note;
    const QModelIndex selected_ng = lbList3->currentIndex();
    if (PageControl1->currentWidget() == tsList3 && selected_ng.isValid()) {
        note = display_text(lists_.reason(ListId::Ng, static_cast<std::size_t>(selected_ng.row())));
    }
    status_->show_idle(lists_, note.isEmpty() ? check_note_ : note);
}

QString TForm1::unreadable_note() const {
    QStringList parts;
    const std::size_t folders = recorder_.unreadable_folders();
    const std::size_t archives = recorder_.unopened_archives();
    if (folders > 0) {
        parts << (folders == 1 ? QStringLiteral("1 folder could not be read")
                               : QStringLiteral("%1 folders could not be read").arg(folders));
    }
    if (archives > 0) {
        parts << (archives == 1 ? QStringLiteral("1 archive could not be opened")
                                : QStringLiteral("%1 archives could not be opened").arg(archives));
    }
    return parts.join(QStringLiteral(", "));
}

void TForm1::sbDirChoiceClick() {
    if (checking()) return;  // reached only past its disabled button, while a check runs
    // The chooser opens at the folder in edtDir when there is one, else at the
    // process's current folder; it returns the folder without a trailing
    // separator (the root keeps its own).
    std::string start = edtDir->path();
    if (!engine::names_existing_folder(start)) {
        start = current_folder_or_none();
    } else if (!start.starts_with('/')) {
        start = current_folder_or_none() + '/' + start;
    }
    const std::optional<QString> chosen =
        dialogs_.choose_directory(this, kChooserCaption, qt_openable_folder(start));
    if (!chosen) return;
    edtDir->set_path(path_bytes(QDir::cleanPath(*chosen)));
}

void TForm1::New1Click() {
    if (checking()) return;  // reached only past its disabled menu, while a check runs
    lists_.clear();
}

ListId TForm1::shown_list() const {
    if (PageControl1->currentWidget() == tsList1) return ListId::All;
    if (PageControl1->currentWidget() == tsList2) return ListId::Ok;
    return ListId::Ng;
}

void TForm1::Save1Click() {
    if (checking()) return;  // reached only past its disabled menu, while a check runs
    static const QString kNames[] = {QStringLiteral("LhaList.Txt"), QStringLiteral("LhaOK.Txt"),
                                     QStringLiteral("LhaNG.Txt")};
    const SaveFileRequest SaveDialog1{kNames[static_cast<int>(shown_list())], kListFileFilters, {}};
    const std::optional<QString> chosen = dialogs_.choose_save_file(this, SaveDialog1);
    if (!chosen) return;
    // The page shown now decides which list is written.
    output::write_list_file(path_bytes(*chosen), lists_.lines(shown_list()));
}

void TForm1::sbDelBatClick() {
    // The NG lines present when the button was pressed: a running check may
    // add lines while the dialog is open, and they are not part of this batch.
    const std::vector<std::string> ng_lines = lists_.ng_absolute_paths();
    const SaveFileRequest SaveDialog2{SaveDialog2_file_name_, kDeleteFileFilters,
                                      QStringLiteral("bat")};
    const std::optional<QString> chosen = dialogs_.choose_save_file(this, SaveDialog2);
    if (!chosen) return;
    SaveDialog2_file_name_ = *chosen;
    const ShowTopOnExit top(lbList3);
    output::write_delete_file(path_bytes(*chosen), ng_lines);
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::set_about_box(TfrmAbort& box) {
    frmAbort = &box;
}

void TForm1::Contents2Click() {
    // The help text opens in the desktop's program for text files. Like a
    // missing program for it, a missing help text is not reported: nothing is
    // handed on then, so that no opener reports it either.
    const std::string help = help_file_path(own_executable_path(), engine::host_text_rules());
    std::error_code error;
    if (!std::filesystem::is_regular_file(help, error)) return;
    QDesktopServices::openUrl(local_file_url(help));
}

void TForm1::About1Click() {
    frmAbort->set_version_text(QStringLiteral("Version 1.00"));
    frmAbort->exec();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!checking()) {
        event->accept();
        return;
    }
    // The check runs inside btnStartClick further down the stack: stop it,
    // give up the archives being checked at once (their results would be
    // thrown away), and close once it has unwound.
    FAbort = true;
    close_requested_ = true;
    checker_.abandon();
    event->ignore();
}

}  // namespace kestrow::ui
