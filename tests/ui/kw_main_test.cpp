#include "tests/ui/kw_main_test.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <set>
#include <stdexcept>

#include "tests/ui/fake_dialogs.h"
#include "tests/ui/test_window.h"
#include "ui/kw_main.h"

namespace kestrow::ui::test {
namespace {

const QString kFinished = QStringLiteral("終了しました");
const QString kInterrupted = QStringLiteral("検査を中断しました");

// What the window looks like at one moment.
struct Look {
    QString caption;
    bool settings_enabled = false;  // edtDir, cbExt, sbDirChoice, chkSubDir
    bool settings_disabled = false;
    bool menus_enabled = false;                 // File1, Help1
    bool never_disabled_enabled = false;        // btnStart, pages, lists, sbDelBat
    Qt::CursorShape cursor = Qt::BitmapCursor;  // BitmapCursor: no program-wide cursor
    QString title;
};

Look look_of(Window& w) {
    Look look;
    look.caption = w.btnStart()->text();
    const bool settings[] = {
        w.get<QLineEdit>("edtDir")->isEnabled(), w.get<QComboBox>("cbExt")->isEnabled(),
        w.get<QToolButton>("sbDirChoice")->isEnabled(), w.get<QCheckBox>("chkSubDir")->isEnabled()};
    look.settings_enabled = std::all_of(std::begin(settings), std::end(settings), std::identity());
    look.settings_disabled =
        std::none_of(std::begin(settings), std::end(settings), std::identity());
    look.menus_enabled =
        w.menu("File1")->menuAction()->isEnabled() && w.menu("Help1")->menuAction()->isEnabled();
    if (!w.menu("File1")->menuAction()->isEnabled() != !w.menu("Help1")->menuAction()->isEnabled())
        qWarning("File1 and Help1 differ");
    look.never_disabled_enabled =
        w.btnStart()->isEnabled() && w.get<QTabWidget>("PageControl1")->isEnabled() &&
        w.list("lbList1")->isEnabled() && w.list("lbList2")->isEnabled() &&
        w.list("lbList3")->isEnabled() && w.get<QToolButton>("sbDelBat")->isEnabled();
    const QCursor* cursor = QApplication::overrideCursor();
    look.cursor = cursor ? cursor->shape() : Qt::BitmapCursor;
    look.title = w.form.windowTitle();
    return look;
}

void verify_idle(Window& w) {
    const Look look = look_of(w);
    QCOMPARE(look.caption, QStringLiteral("検査開始"));
    QVERIFY(look.settings_enabled);
    QVERIFY(look.menus_enabled);
    QVERIFY(look.never_disabled_enabled);
    QCOMPARE(look.cursor, Qt::BitmapCursor);
}

void verify_checking(const Look& look) {
    QCOMPARE(look.caption, QStringLiteral("中止"));
    QVERIFY(look.settings_disabled);
    QVERIFY(!look.menus_enabled);
    QVERIFY(look.never_disabled_enabled);
    QCOMPARE(look.cursor, Qt::WaitCursor);
    QCOMPARE(look.title, QStringLiteral("Kestrow Version 1.00"));
}

const QStringList kSample = {"good1.lzh", "bad1.lzh", "notes.txt", "sub/GOOD2.LZH",
                             "sub/deeper/bad2.Lzh"};

std::set<QString> as_set(const QStringList& lines) {
    return {lines.begin(), lines.end()};
}

bool is_subsequence(const QStringList& part, const QStringList& whole) {
    qsizetype at = 0;
    for (const QString& line : part) {
        at = whole.indexOf(line, at);
        if (at < 0) return false;
        ++at;
    }
    return true;
}

}  // namespace

void KwMainTest::init() {
    fake_dialogs().reset();
}

void KwMainTest::controls_have_their_captions_defaults_and_places() {
    Window w;
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Kestrow Version 1.00"));
    QCOMPARE(w.form.font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(w.form.font().pixelSize(), 12);

    struct Place {
        const char* name;
        QRect rect;
    };
    for (const Place& place :
         {Place{"edtDir", {60, 4, 121, 20}}, Place{"sbDirChoice", {184, 4, 21, 21}},
          Place{"cbExt", {60, 28, 145, 20}}, Place{"btnStart", {356, 16, 75, 25}},
          Place{"sbDelBat", {8, 4, 81, 21}}}) {
        QCOMPARE(w.get<QWidget>(place.name)->geometry(), place.rect);
    }
    auto* sub_dir = w.get<QCheckBox>("chkSubDir");
    QCOMPARE(sub_dir->pos(), QPoint(220, 8));
    QVERIFY(sub_dir->width() >= 85);
    QCOMPARE(sub_dir->text(), QStringLiteral("SubDirectory"));
    QVERIFY(sub_dir->isChecked());
    QCOMPARE(sub_dir->layoutDirection(), Qt::RightToLeft);

    QCOMPARE(w.btnStart()->text(), QStringLiteral("検査開始"));
    QCOMPARE(w.get<QLabel>("Directory")->text(), QStringLiteral("Directory"));
    QCOMPARE(w.get<QToolButton>("sbDirChoice")->text(), QStringLiteral("..."));
    QCOMPARE(w.get<QToolButton>("sbDirChoice")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w.get<QToolButton>("sbDelBat")->text(), QStringLiteral("Make Del Bat"));
    auto* mask = w.get<QComboBox>("cbExt");
    QVERIFY(mask->isEditable());
    QCOMPARE(mask->currentText(), QStringLiteral("*.lzh"));
    QCOMPARE(mask->count(), 2);
    QCOMPARE(mask->itemText(0), QStringLiteral("*.lzh"));
    QCOMPARE(mask->itemText(1), QStringLiteral("*.*"));

    auto* pages = w.get<QTabWidget>("PageControl1");
    QCOMPARE(pages->count(), 3);
    const char* page_names[] = {"tsList1", "tsList2", "tsList3"};
    const char* list_names[] = {"lbList1", "lbList2", "lbList3"};
    const QString tab_captions[] = {"ALL", "OK", "NG"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pages->widget(i)->objectName(), QString::fromLatin1(page_names[i]));
        QCOMPARE(pages->tabText(i), tab_captions[i]);
        QListView* list = w.list(list_names[i]);
        QVERIFY(pages->widget(i)->isAncestorOf(list));
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->font().families().value(0), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(list->font().pixelSize(), 15);
    }
    QVERIFY(w.get<QWidget>("tsList3")->isAncestorOf(w.get<QWidget>("Panel2")));
    QCOMPARE(w.get<QWidget>("Panel2")->height(), 33);

    QStringList file_items;
    for (const QAction* action : w.menu("File1")->actions())
        file_items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(w.menu("File1")->title(), QStringLiteral("&File"));
    QCOMPARE(file_items, (QStringList{"&New", "&Save", "-", "E&xit"}));
    QStringList help_items;
    for (const QAction* action : w.menu("Help1")->actions())
        help_items << action->text();
    QCOMPARE(w.menu("Help1")->title(), QStringLiteral("&Help"));
    QCOMPARE(help_items, (QStringList{"&Contents", "&About..."}));
}

void KwMainTest::bottom_panel_keeps_its_height_when_resized() {
    Window w;
    w.form.show();
    for (const QSize size : {QSize(451, 340), QSize(900, 700), QSize(300, 200)}) {
        w.form.resize(size);
        QCoreApplication::processEvents();
        auto* panel = w.get<QFrame>("Panel1");
        auto* pages = w.get<QTabWidget>("PageControl1");
        QCOMPARE(panel->height(), 54);
        QCOMPARE(panel->geometry().bottom(), w.form.centralWidget()->height() - 1);
        QCOMPARE(pages->geometry().top(), 0);
        QCOMPARE(pages->geometry().bottom() + 1, panel->geometry().top());
        QCOMPARE(pages->width(), w.form.centralWidget()->width());
    }
}

void KwMainTest::tab_order_runs_through_the_settings_row() {
    Window w;
    w.form.show();
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.btnStart()->setFocus();
    QVERIFY(w.btnStart()->hasFocus());
    const char* order[] = {"edtDir", "chkSubDir", "cbExt", "PageControl1"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* expected = w.get<QWidget>(name);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(
            focus == expected || expected->isAncestorOf(focus) || focus->focusProxy() == expected,
            qPrintable(QStringLiteral("expected %1, focus on %2")
                           .arg(QString::fromLatin1(name), focus->objectName())));
    }
}

void KwMainTest::starts_on_the_all_page_with_the_current_folder() {
    Window w;
    QCOMPARE(w.get<QTabWidget>("PageControl1")->currentWidget(), w.get<QWidget>("tsList1"));
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), QDir::toNativeSeparators(QDir::currentPath()));
    for (const char* list : {"lbList1", "lbList2", "lbList3"})
        QVERIFY(w.lines(list).isEmpty());
}

void KwMainTest::check_fills_the_lists_and_ends_with_finished() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.check(folder);

    QCOMPARE(fake_dialogs().messages, std::vector<QString>{kFinished});
    QVERIFY(fake_dialogs().errors.empty());
    const QStringList all = w.lines("lbList1");
    QCOMPARE(as_set(all),
             (std::set<QString>{folder + "/good1.lzh", folder + "/bad1.lzh",
                                folder + "/sub/GOOD2.LZH", folder + "/sub/deeper/bad2.Lzh"}));
    QCOMPARE(as_set(w.lines("lbList2")),
             (std::set<QString>{folder + "/good1.lzh", folder + "/sub/GOOD2.LZH"}));
    QCOMPARE(as_set(w.lines("lbList3")),
             (std::set<QString>{folder + "/bad1.lzh", folder + "/sub/deeper/bad2.Lzh"}));
    QVERIFY(is_subsequence(w.lines("lbList2"), all));
    QVERIFY(is_subsequence(w.lines("lbList3"), all));
    // Each list's selection is on its newest line.
    for (const char* list : {"lbList1", "lbList2", "lbList3"})
        QCOMPARE(w.list(list)->currentIndex().row(), w.lines(list).size() - 1);
    verify_idle(w);
}

void KwMainTest::checking_look_seen_from_inside_a_check() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    std::vector<Look> looks;
    w.archive_test.during_test = [&](const std::string&, const engine::ProgressHook&) {
        looks.push_back(look_of(w));
    };
    w.check(folder);
    QCOMPARE(looks.size(), std::size_t{4});
    for (const Look& look : looks)
        verify_checking(look);
    verify_idle(w);
}

void KwMainTest::disabled_commands_do_nothing_when_reached_during_a_check() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.archive_test.during_test = [&](const std::string&, const engine::ProgressHook&) {
        if (w.archive_test.tested.size() != 2) return;
        fake_dialogs().chooser_answer = QStringLiteral("/usr");
        w.get<QAction>("New1")->trigger();
        w.form.sbDirChoiceClick();
    };
    w.check(folder);
    QCOMPARE(w.lines("lbList1").size(), 4);
    QVERIFY(fake_dialogs().chooser_starts.empty());
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), folder);
}

void KwMainTest::end_message_shows_in_the_checking_look_only_for_btnStart() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    std::vector<Look> looks;
    fake_dialogs().while_message_shown = [&] { looks.push_back(look_of(w)); };
    w.check(folder);
    QCOMPARE(looks.size(), std::size_t{1});
    verify_checking(looks.front());

    // Started with the window itself as Sender (a dropped folder): no message.
    w.form.btnStartClick(&w.form);
    QCOMPARE(fake_dialogs().messages.size(), std::size_t{1});
    QCOMPARE(w.lines("lbList1").size(), 8);
    verify_idle(w);
}

void KwMainTest::every_list_shows_its_newest_line_when_its_page_is_shown() {
    QStringList files;
    for (int i = 0; i < 60; ++i)
        files << QStringLiteral("f%1_%2.lzh").arg(i).arg(i % 2 ? "bad" : "ok");
    QTemporaryDir dir;
    const QString folder = make_tree(dir, files);
    Window w;
    w.form.show();
    w.check(folder);
    auto* pages = w.get<QTabWidget>("PageControl1");
    for (int page = 0; page < 3; ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        QListView* list = w.list(page == 0 ? "lbList1" : page == 1 ? "lbList2" : "lbList3");
        QCOMPARE(list->currentIndex().row(), list->model()->rowCount() - 1);
        QVERIFY(list->verticalScrollBar()->maximum() > 0);  // the list is longer than its page
        QVERIFY2(list->viewport()->rect().contains(list->visualRect(list->currentIndex())),
                 qPrintable(list->objectName()));
    }
}

void KwMainTest::stop_click_during_a_check_interrupts_it_and_keeps_the_lines() {
    QStringList files;
    for (int i = 0; i < 20; ++i)
        files << QStringLiteral("f%1.lzh").arg(i, 2, 10, QLatin1Char('0'));
    QTemporaryDir dir;
    const QString folder = make_tree(dir, files);
    Window w;
    std::size_t tests_when_clicked = 0;
    w.archive_test.during_test = [&](const std::string&, const engine::ProgressHook& progress) {
        if (w.archive_test.tested.size() == 2) {
            // A click that only the check's own event dispatch can deliver.
            QTimer::singleShot(0, &w.form, [&] {
                tests_when_clicked = w.archive_test.tested.size();
                QTest::mouseClick(w.btnStart(), Qt::LeftButton);
            });
        }
        // A long archive: the window gets its turn from inside the test.
        QThread::msleep(40);
        progress();
    };
    w.check(folder);

    QCOMPARE(fake_dialogs().messages, std::vector<QString>{kInterrupted});
    QVERIFY(tests_when_clicked >= 2);
    // The archive being tested when the click came is finished; nothing after it.
    QCOMPARE(w.archive_test.tested.size(), tests_when_clicked);
    QCOMPARE(w.lines("lbList1").size(), qsizetype(tests_when_clicked));
    QCOMPARE(w.lines("lbList2").size(), qsizetype(tests_when_clicked));
    verify_idle(w);
}

void KwMainTest::two_checks_in_a_row_append() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.check(folder);
    const QStringList first = w.lines("lbList1");
    const QStringList first_ng = w.lines("lbList3");
    w.check(folder);
    QCOMPARE(w.lines("lbList1"), first + first);
    QCOMPARE(w.lines("lbList3"), first_ng + first_ng);
    QCOMPARE(fake_dialogs().messages, (std::vector<QString>{kFinished, kFinished}));
    QCOMPARE(w.list("lbList1")->currentIndex().row(), 7);
}

void KwMainTest::new_clears_all_three_lists_and_keeps_the_page() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.check(folder);
    auto* pages = w.get<QTabWidget>("PageControl1");
    pages->setCurrentIndex(1);
    w.get<QAction>("New1")->trigger();
    for (const char* list : {"lbList1", "lbList2", "lbList3"})
        QVERIFY(w.lines(list).isEmpty());
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), folder);

    // The emptied lists fill again from their first line.
    w.check(folder);
    QCOMPARE(w.lines("lbList1").size(), 4);
    QCOMPARE(w.list("lbList1")->currentIndex().row(), 3);
}

void KwMainTest::error_inside_the_scan_restores_idle_and_reaches_the_error_handler() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.archive_test.during_test = [&](const std::string&, const engine::ProgressHook&) {
        if (w.archive_test.tested.size() == 2) throw std::runtime_error("行を挿入できません");
    };
    w.check(folder);
    QCOMPARE(fake_dialogs().errors, std::vector<QString>{"行を挿入できません."});
    QVERIFY(fake_dialogs().messages.empty());
    verify_idle(w);
    // The lines appended before the error stay: the failing path stands in ALL only.
    QCOMPARE(w.lines("lbList1").size(), 2);
    QCOMPARE(w.lines("lbList2").size() + w.lines("lbList3").size(), 1);
}

void KwMainTest::exit_and_the_close_box_close_the_window_when_idle() {
    Window w;
    w.form.show();
    w.get<QAction>("Exit1")->trigger();
    QVERIFY(!w.form.isVisible());
    w.form.show();
    QVERIFY(w.form.close());  // the close box asks no question
    QVERIFY(fake_dialogs().messages.empty());
}

void KwMainTest::closing_during_a_check_stops_it_then_closes() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.form.show();
    bool closed_at_once = true;
    w.archive_test.during_test = [&](const std::string&, const engine::ProgressHook&) {
        if (w.archive_test.tested.size() == 1) closed_at_once = w.form.close();
    };
    w.check(folder);
    QVERIFY(!closed_at_once);
    QCOMPARE(w.archive_test.tested.size(), std::size_t{1});
    QVERIFY(fake_dialogs().messages.empty());  // no box left behind
    verify_idle(w);
    QTRY_VERIFY(!w.form.isVisible());
}

void KwMainTest::status_bar_shows_progress_totals_and_the_ng_reason() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, {"a.lzh", "b_bad.lzh", "c.lzh"});
    Window w;
    auto* message = w.get<QLabel>("statusMessage");
    auto* counts = w.get<QLabel>("statusCounts");
    QStringList messages_seen;
    QStringList counts_seen;
    w.archive_test.during_test = [&](const std::string& path,
                                     const engine::ProgressHook& progress) {
        QThread::msleep(40);
        progress();
        messages_seen << message->text();
        counts_seen << counts->text();
        QCOMPARE(message->text(), QString::fromStdString(path));
    };
    w.check(folder);
    QCOMPARE(messages_seen.size(), 3);
    QVERIFY2(counts_seen.last().startsWith(QStringLiteral("ALL 3   OK ")),
             qPrintable(counts_seen.last()));
    QVERIFY2(counts_seen.last().contains(QStringLiteral("files/s")),
             qPrintable(counts_seen.last()));

    QCOMPARE(counts->text(), QStringLiteral("ALL 3   OK 2   NG 1"));
    QCOMPARE(message->text(), QString());
    w.get<QTabWidget>("PageControl1")->setCurrentIndex(2);
    QCOMPARE(message->text(), QStringLiteral("fake damage in b_bad.lzh"));
    w.get<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QCOMPARE(message->text(), QString());
}

void KwMainTest::folder_chooser_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected_start");
    QTest::addColumn<QString>("expected_text");
    const QString temp = QDir(QDir::tempPath()).absolutePath();
    const QString current = QDir::currentPath();
    QTest::newRow("opens at the typed folder") << temp << true << "/usr/lib/" << temp << "/usr/lib";
    QTest::newRow("missing folder opens at the current folder")
        << "/no/such/folder" << true << "/usr" << current << "/usr";
    QTest::newRow("root keeps its separator") << temp << true << "/" << temp << "/";
    QTest::newRow("cancel keeps the text")
        << "/no/such/folder" << false << "" << current << "/no/such/folder";
}

void KwMainTest::folder_chooser() {
    QFETCH(QString, typed);
    QFETCH(bool, confirms);
    QFETCH(QString, answer);
    QFETCH(QString, expected_start);
    QFETCH(QString, expected_text);
    Window w;
    w.get<QLineEdit>("edtDir")->setText(typed);
    if (confirms) fake_dialogs().chooser_answer = answer;
    QTest::mouseClick(w.get<QToolButton>("sbDirChoice"), Qt::LeftButton);
    QCOMPARE(fake_dialogs().chooser_captions, std::vector<QString>{"ﾃﾞｨﾚｸﾄﾘの選択"});
    QCOMPARE(fake_dialogs().chooser_starts, std::vector<QString>{expected_start});
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), expected_text);
}

}  // namespace kestrow::ui::test
