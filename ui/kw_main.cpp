/*
 * Builds the main window and connects it to FormCore in both directions. A click, menu choice,
 * drop or activation runs through guarded() into a handler that passes it to core_; core_ then
 * reads and changes the controls through the private FormControls overrides. The three list views
 * show models over the lists core_ owns. The widgets must exist before core_ is asked to do
 * anything, so the constructor creates them first and calls FormCreate last. Paths travel as bytes
 * and become Qt text only at the controls.
 */
#include "ui/kw_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "engine/host_text_rules.h"
#include "i18n/text.h"
#include "ui/error_handler.h"
#include "ui/executable_path.h"
#include "ui/file_name_bytes.h"
#include "ui/fonts.h"
#include "ui/kw_abrt.h"
#include "ui/path_edit.h"
#include "ui/push_button.h"
#include "ui_core/version_text.h"

namespace kestrow::ui {
namespace {

using engine::ListId;

// The designed window is 459 x 326 pixels with its frame at 96 dpi; without
// caption, borders and menu that leaves 451 x 280 for the pages and the panel.
constexpr int kClientWidth = 451;
// With the 54 pixels of the settings panel taken off, 226 remain for the pages at the starting
// size.
constexpr int kPagesAndPanelHeight = 280;
constexpr int kPanelHeight = 54;
constexpr int kDelBatPanelHeight = 33;

// Returns the widget with its own type, so that a control can be created, named and placed in one
// expression. The position counts from the parent's corner.
template <class Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

}  // namespace

// The order of the members matters: core_ takes the address of pause_, and the models refer to
// core_'s lists, so pause_ must be declared before core_ and core_ before the models. core_ also
// receives this window while its control pointers are not yet set.
TForm1::TForm1(Dialogs& dialogs, engine::ArchiveCheck& archive_check,
               const std::vector<std::string>& arguments, QWidget* parent, unsigned workers,
               ui_core::SalvageArchive salvage_archive)
    : QMainWindow(parent),
      dialogs_(dialogs),
      form_dialogs_(dialogs, this),
      core_(*this, form_dialogs_,
            {archive_check, own_executable_path(), engine::host_text_rules(), workers, &pause_,
             std::move(salvage_archive)}),
      all_model_(core_.lists(), ListId::All),
      ok_model_(core_.lists(), ListId::Ok),
      ng_model_(core_.lists(), ListId::Ng) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromStdString(ui_core::main_window_caption()));
    setFont(proportional_gothic(12));

    create_menu();
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the pages the extra height when the window grows; the settings panel
    // keeps its fixed height.
    layout->addWidget(create_pages(), 1);
    layout->addWidget(create_settings_panel());
    setCentralWidget(client);
    status_ = std::make_unique<StatusLine>(statusBar());

    // Panel1 comes first in the tab order, then the pages.
    setTabOrder(btnStart, edtDir);
    setTabOrder(edtDir, chkSubDir);
    setTabOrder(chkSubDir, cbExt);
    setTabOrder(cbExt, PageControl1);

    // Connected only now because adding the first tab already emits currentChanged, and
    // show_status needs status_ to exist.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { core_.show_status(); }); });
    for (QListView* list : {lbList1, lbList3}) {
        // The selection model comes from setModel in create_list. Giving a list another model
        // later would replace it and lose this connection.
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { guarded([this] { core_.show_status(); }); });
    }

    move(35, 103);
    // The menu and status bar heights depend on font and style, so they are added to the designed
    // height instead of being taken from the pages.
    resize(kClientWidth, menuBar()->sizeHint().height() + kPagesAndPanelHeight +
                             statusBar()->sizeHint().height());
    // Comes last: the arguments can start a check at once, and the overrides it calls use the
    // controls, the models and status_.
    core_.FormCreate(arguments);
}

TForm1::~TForm1() = default;

template <class Handler>
void TForm1::guarded(Handler&& handler) {
    // Slots run inside Qt's event delivery, which is not made for exceptions passing through it,
    // so the handlers connected here go through this wrapper.
    run_guarded(dialogs_, std::forward<Handler>(handler));
}

// The menus are kept as members because set_settings_enabled switches them through their menu
// actions.
void TForm1::create_menu() {
    File1 = menuBar()->addMenu(QString::fromStdString(i18n::tr("&File")));
    File1->setObjectName(QStringLiteral("File1"));
    New1 = File1->addAction(QString::fromStdString(i18n::tr("&New")));
    New1->setObjectName(QStringLiteral("New1"));
    Save1 = File1->addAction(QString::fromStdString(i18n::tr("&Save")));
    Save1->setObjectName(QStringLiteral("Save1"));
    File1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Exit1 = File1->addAction(QString::fromStdString(i18n::tr("E&xit")));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    Help1 = menuBar()->addMenu(QString::fromStdString(i18n::tr("&Help")));
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents2 = Help1->addAction(QString::fromStdString(i18n::tr("&Contents")));
    Contents2->setObjectName(QStringLiteral("Contents2"));
    About1 = Help1->addAction(QString::fromStdString(i18n::tr("&About...")));
    About1->setObjectName(QStringLiteral("About1"));

    connect(New1, &QAction::triggered, this, [this] { guarded([this] { New1Click(); }); });
    connect(Save1, &QAction::triggered, this, [this] { guarded([this] { Save1Click(); }); });
    connect(Exit1, &QAction::triggered, this, [this] { guarded([this] { Exit1Click(); }); });
    connect(Contents2, &QAction::triggered, this,
            [this] { guarded([this] { Contents2Click(); }); });
    connect(About1, &QAction::triggered, this, [this] { guarded([this] { About1Click(); }); });
}

// The panel is created without a parent; the constructor's layout makes the window its owner. Its
// children stand at fixed positions, so those that may need more room for their text are adjusted
// one by one.
QFrame* TForm1::create_settings_panel() {
    Panel1 = new QFrame;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setFixedHeight(kPanelHeight);

    Directory = place(new QLabel(QString::fromStdString(i18n::tr("Directory")), Panel1),
                      "Directory", 8, 8, 50, 13);
    Directory->adjustSize();
    edtDir = place(new PathEdit(Panel1), "edtDir", 60, 4, 121, 20);
    // Fonts wider than the designed one would make the label touch edtDir: it
    // then moves left just enough to keep a small gap.
    const int label_room = edtDir->x() - 4;
    // right() is the last pixel inside the label. From left 8, a width of 48 ends at 55 and stays,
    // since the limit is 56; a width of 50 ends at 57, and the label moves to 6. A label wider
    // than 56 stops at 0.
    if (Directory->geometry().right() >= label_room)
        Directory->move(std::max(0, label_room - Directory->width()), Directory->y());
    sbDirChoice = place(new QToolButton(Panel1), "sbDirChoice", 184, 4, 21, 21);
    sbDirChoice->setText(QStringLiteral("..."));
    // Without focus the button stays out of the tab order, and a click leaves the keyboard where
    // it was.
    sbDirChoice->setFocusPolicy(Qt::NoFocus);
    chkSubDir = place(new QCheckBox(QString::fromStdString(i18n::tr("SubDirectory")), Panel1),
                      "chkSubDir", 220, 8, 85, 13);
    chkSubDir->setLayoutDirection(Qt::RightToLeft);  // the text stands left of the box
    // Never smaller than the designed 85 x 13: a size hint of 100 x 20 gives 100 x 20, a hint of
    // 70 x 20 gives 85 x 20.
    chkSubDir->resize(chkSubDir->sizeHint().expandedTo(chkSubDir->size()));
    chkSubDir->setChecked(true);
    cbExt = place(new QComboBox(Panel1), "cbExt", 60, 28, 145, 20);
    // Must come before setCompleter, which needs the line edit this creates. accept_drops uses
    // that line edit too.
    cbExt->setEditable(true);
    cbExt->addItems({QStringLiteral("*.lzh"), QStringLiteral("*.*")});
    cbExt->setCurrentText(QStringLiteral("*.lzh"));
    // The scan gets the mask as typed: no completion from the items, and
    // Enter does not add the text to them.
    cbExt->setCompleter(nullptr);
    cbExt->setInsertPolicy(QComboBox::NoInsert);
    btnStart = place(new PushButton(QString::fromStdString(ui_core::start_caption()), Panel1),
                     "btnStart", 356, 16, 75, 25);

    connect(btnStart, &QPushButton::clicked, this,
            [this] { guarded([this] { btnStartClick(btnStart); }); });
    connect(sbDirChoice, &QToolButton::clicked, this,
            [this] { guarded([this] { sbDirChoiceClick(); }); });
    return Panel1;
}

// The pages and lists are created without parents; the layouts and addTab take them over. The tabs
// are told apart later by their page widgets, not by their captions.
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
    sbDelBat->setText(QString::fromStdString(i18n::tr("Make Del Bat")));
    sbDelBat->setFocusPolicy(Qt::NoFocus);
    connect(sbDelBat, &QToolButton::clicked, this,
            [this] { guarded([this] { sbDelBatClick(); }); });
    sbSalvage = place(new QToolButton(Panel2), "sbSalvage", 93, 4, 81, 21);
    sbSalvage->setText(QString::fromStdString(i18n::tr("Salvage...")));
    sbSalvage->setFocusPolicy(Qt::NoFocus);
    connect(sbSalvage, &QToolButton::clicked, this,
            [this] { guarded([this] { sbSalvageClick(); }); });
    lbList3 = create_list(QStringLiteral("lbList3"), ng_model_);
    auto* ng_layout = new QVBoxLayout(tsList3);
    ng_layout->addWidget(Panel2);
    ng_layout->addWidget(lbList3, 1);

    // Runs after each page has its layout, since page->layout() is null before that.
    for (QWidget* page : {tsList1, tsList2, tsList3}) {
        page->layout()->setContentsMargins(0, 0, 0, 0);
        page->layout()->setSpacing(0);
    }
    PageControl1->addTab(tsList1, QStringLiteral("ALL"));
    PageControl1->addTab(tsList2, QStringLiteral("OK"));
    PageControl1->addTab(tsList3, QStringLiteral("NG"));
    return PageControl1;
}

// The model stays a member of the window; the view only refers to it.
QListView* TForm1::create_list(const QString& name, ResultListModel& model) {
    auto* list = new QListView;
    list->setObjectName(name);
    list->setFont(fixed_gothic(15));
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, Qt::black);
    list->setPalette(palette);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one line and use its height for the rest, which matters with very long
    // lists. It holds only while the lines are equally high.
    list->setUniformItemSizes(true);
    // A path too long for the page keeps its start and its file name in view.
    list->setTextElideMode(Qt::ElideMiddle);
    // Set before the connection below, so that the view handles the inserted rows first and
    // already knows the row that is then made current.
    list->setModel(&model);
    // The selection follows the newest line, and the list scrolls to it when
    // shown (a hidden list is not laid out for every batch, which would cost a
    // check of a million lines its speed).
    connect(&model, &QAbstractItemModel::rowsInserted, list,
            [list, &model](const QModelIndex&, int, int last) {
                // When rows 10 to 24 arrive together, row 24 becomes current. In the first and
                // third lists this also refreshes the status line.
                list->setCurrentIndex(model.index(last));
            });
    return list;
}

void TForm1::btnStartClick(QObject* Sender) {
    // A null or any other sender counts as Form1.
    core_.btnStartClick(Sender == btnStart ? ui_core::Sender::btnStart : ui_core::Sender::Form1);
}

void TForm1::sbDirChoiceClick() {
    core_.sbDirChoiceClick();
}

void TForm1::New1Click() {
    core_.New1Click();
}

void TForm1::Save1Click() {
    core_.Save1Click();
}

void TForm1::sbDelBatClick() {
    core_.sbDelBatClick();
}

void TForm1::sbSalvageClick() {
    core_.sbSalvageClick();
}

void TForm1::Exit1Click() {
    // Goes through closeEvent, so the menu asks FormCloseQuery just as the close box does.
    close();
}

void TForm1::Contents2Click() {
    core_.Contents2Click();
}

void TForm1::About1Click() {
    core_.About1Click();
}

void TForm1::WMDropFiles(const std::vector<std::string>& paths) {
    core_.WMDropFiles(paths);
}

void TForm1::set_about_box(TfrmAbort& box) {
    form_dialogs_.set_about_box(box);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // An ignored close event leaves the window open.
    if (core_.FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // The base class handles the activation first. This runs on each activation, not just the
    // first, so FormActivate must cope with repeated calls.
    if (event->type() == QEvent::WindowActivate) guarded([this] { core_.FormActivate(); });
    return handled;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // One local file among the dragged items is enough; dropEvent leaves the others out.
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    // The path as the file system's bytes: taken from the URL's percent
    // encoding, never through text.
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        // The fully encoded path is plain ASCII, so toLatin1 loses nothing; "%FF" then becomes the
        // single byte FF, which text could not carry.
        paths.push_back(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    }
    // The queued call below holds its own copy of the paths, because the event and its data are
    // gone when it runs. With the window as its context, the call is dropped if the window is
    // destroyed first.
    event->acceptProposedAction();
    // Checked once the drop itself has ended, so that the program the items
    // came from is not kept waiting.
    QMetaObject::invokeMethod(
        this, [this, paths] { guarded([this, &paths] { WMDropFiles(paths); }); },
        Qt::QueuedConnection);
}

std::string TForm1::directory() const {
    // PathEdit gives back the exact bytes set_path stored as long as the text still matches them.
    return edtDir->path();
}

std::string TForm1::mask_text() const {
    return file_name_bytes(cbExt->currentText());
}

bool TForm1::sub_dirs() const {
    return chkSubDir->isChecked();
}

ListId TForm1::shown_page() const {
    if (PageControl1->currentWidget() == tsList1) return ListId::All;
    if (PageControl1->currentWidget() == tsList2) return ListId::Ok;
    // The third page needs no test of its own: whatever is not one of the first two counts as NG.
    return ListId::Ng;
}

std::optional<std::size_t> TForm1::selected_line(ListId list) const {
    const QListView* const views[] = {lbList1, lbList2, lbList3};
    // The list's value is the index here, so the views must stand in the order of ListId's values.
    // The same holds for the pages in show_page.
    const QModelIndex current = views[static_cast<int>(list)]->currentIndex();
    // A list has no current line while it is empty or after show_ng_top has cleared it.
    if (!current.isValid()) return std::nullopt;
    return static_cast<std::size_t>(current.row());
}

void TForm1::set_directory(const std::string& path) {
    edtDir->set_path(path);
}

void TForm1::set_mask_text(const std::string& mask) {
    // Decoding mirrors the encoding in mask_text, so a mask that decodes without loss is read back
    // with the same bytes.
    cbExt->setCurrentText(QFile::decodeName(mask.c_str()));
}

void TForm1::show_page(ListId page) {
    QWidget* const pages[] = {tsList1, tsList2, tsList3};
    // Moving to another page emits currentChanged, which refreshes the status line as a click on
    // the tab does.
    PageControl1->setCurrentWidget(pages[static_cast<int>(page)]);
}

void TForm1::set_start_caption(const std::string& caption) {
    btnStart->setText(QString::fromStdString(caption));
}

// The Start button and the pages are left alone, so that a running check can still be stopped and
// its results looked at.
void TForm1::set_settings_enabled(bool enabled) {
    edtDir->setEnabled(enabled);
    cbExt->setEnabled(enabled);
    sbDirChoice->setEnabled(enabled);
    chkSubDir->setEnabled(enabled);
    File1->menuAction()->setEnabled(enabled);
    Help1->menuAction()->setEnabled(enabled);
}

void TForm1::set_busy_cursor(bool busy) {
    if (busy) {
        // Qt keeps override cursors on a stack, so each call with true needs one with false; an
        // unmatched call would leave the wait cursor showing.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Drops are off by default for a window, so dragEnterEvent and dropEvent see nothing before this
// call.
void TForm1::accept_drops() {
    // Dropped items are handled by the window, also where they land on an edit.
    setAcceptDrops(true);
    edtDir->setAcceptDrops(false);
    cbExt->lineEdit()->setAcceptDrops(false);
}

void TForm1::hold_lists(bool held) {
    // The three models are switched together, so that no page is held while another is not.
    for (ResultListModel* model : {&all_model_, &ok_model_, &ng_model_})
        model->hold(held);
}

void TForm1::show_lines() {
    all_model_.sync();
    ok_model_.sync();
    ng_model_.sync();
}

void TForm1::show_ng_top() {
    // Clears the current line as well as the selection, so selected_line then returns nothing for
    // this list. If there was a current line, its change also refreshes the status line.
    lbList3->selectionModel()->clear();
    lbList3->scrollToTop();
}

void TForm1::show_status(const ui_core::StatusText& status) {
    status_->show(status);
}

void TForm1::handle_events() {
    // Clicks, key presses and repaints are handled inside this call, while the caller is still in
    // the middle of its work. Another handler can therefore run before it returns, and the caller
    // must allow for changed state.
    QCoreApplication::processEvents();
}

void TForm1::close_later() {
    // Queued, so that the handler now running finishes first. closeEvent still asks FormCloseQuery
    // when the call is delivered.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Carries the error to the event loop: it is thrown again when qApp receives the queued call, not
// in the caller. qApp as the context keeps the report alive even if this window is destroyed in
// the meantime.
void TForm1::report_later(std::exception_ptr error) {
    try {
        QMetaObject::invokeMethod(
            qApp, [error] { std::rethrow_exception(error); }, Qt::QueuedConnection);
    } catch (...) {
        // Not even the report could be queued: there is no memory left to tell it with.
    }
}

}  // namespace kestrow::ui
