/*
 * Drives the main window through its widgets and compares what it shows before, during and after a
 * check. The archive check is scripted: during_check is called for the archives on worker threads,
 * where a test can wait, throw or look at the window through w.ui.call. Messages and errors end up
 * in fake_dialogs(), which init() empties before each test. w.check() comes back when the check is
 * over, so results are read right after it, while timers started before it act in the middle of
 * the check.
 */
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
#include <atomic>
#include <chrono>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

#include "tests/ui/fake_dialogs.h"
#include "tests/ui/test_window.h"
#include "ui/kw_main.h"

namespace kestrow::ui::test {
namespace {

// Tests compare the whole list of messages with one of these, so a second box or the wrong ending
// fails them alike.
const QString kFinished = QStringLiteral("終了しました");
const QString kInterrupted = QStringLiteral("検査を中断しました");

// What the window looks like at one moment.
struct Look {
    QString caption;
    // Two flags describe the four settings. If three are enabled and one is not, both flags are
    // false, and neither the idle nor the checking comparison passes.
    bool settings_enabled = false;  // edtDir, cbExt, sbDirChoice, chkSubDir
    bool settings_disabled = false;
    bool menus_enabled = false;                 // File1, Help1
    bool never_disabled_enabled = false;        // btnStart, pages, lists, sbDelBat
    Qt::CursorShape cursor = Qt::BitmapCursor;  // BitmapCursor: no program-wide cursor
    QString title;
};

// Returns a copy of the state, so a test can collect looks during a check and compare them after
// the window has changed. It reads widgets and therefore has to run on the window's thread.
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
    // menus_enabled is false as soon as one menu is disabled, which alone would not tell one
    // disabled menu from two. A differing pair is reported as a warning in the test log.
    if (!w.menu("File1")->menuAction()->isEnabled() != !w.menu("Help1")->menuAction()->isEnabled())
        qWarning("File1 and Help1 differ");
    look.never_disabled_enabled =
        w.btnStart()->isEnabled() && w.get<QTabWidget>("PageControl1")->isEnabled() &&
        w.list("lbList1")->isEnabled() && w.list("lbList2")->isEnabled() &&
        w.list("lbList3")->isEnabled() && w.get<QToolButton>("sbDelBat")->isEnabled();
    const QCursor* cursor = QApplication::overrideCursor();
    // overrideCursor() returns null while no program-wide cursor is set, and BitmapCursor then
    // stands for "none".
    look.cursor = cursor ? cursor->shape() : Qt::BitmapCursor;
    look.title = w.form.windowTitle();
    return look;
}

// A failed QCOMPARE or QVERIFY returns from the function it stands in. Here that is this helper,
// so the failure is recorded and the calling test continues with its next statement.
void verify_idle(Window& w) {
    const Look look = look_of(w);
    QCOMPARE(look.caption, QStringLiteral("検査開始"));
    QVERIFY(look.settings_enabled);
    QVERIFY(look.menus_enabled);
    QVERIFY(look.never_disabled_enabled);
    QCOMPARE(look.cursor, Qt::BitmapCursor);
}

// Takes a stored look and not the window, because the window may be idle again by the time the
// test compares. The start button must stay enabled in this state, as it is the button that stops
// the check.
void verify_checking(const Look& look) {
    QCOMPARE(look.caption, QStringLiteral("中止"));
    QVERIFY(look.settings_disabled);
    QVERIFY(!look.menus_enabled);
    QVERIFY(look.never_disabled_enabled);
    QCOMPARE(look.cursor, Qt::WaitCursor);
    QCOMPARE(look.title, QStringLiteral("Kestrow Version 1.00"));
}

// Four of the five names match the default mask *.lzh, whatever the case of their letters;
// notes.txt does not. Names containing "bad" are reported as damaged, so a full check gives 4
// lines in ALL, 2 in OK and 2 in NG.
const QStringList kSample = {"good1.lzh", "bad1.lzh", "notes.txt", "sub/GOOD2.LZH",
                             "sub/deeper/bad2.Lzh"};

// For comparisons that leave the order of the lines open. Equal lines become one entry.
std::set<QString> as_set(const QStringList& lines) {
    return {lines.begin(), lines.end()};
}

// Looks for each line from just behind the previous hit, so the order counts and one line cannot
// serve twice. With a, b, c as the whole, the part a, c is found at 0 and 2, but c, a fails
// because the search for a starts at 3. An empty part passes.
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

// All tests share one FakeDialogs, so messages, answers and hooks of the previous test or data row
// have to go first.
void KwMainTest::init() {
    fake_dialogs().reset();
}

void KwMainTest::controls_have_their_captions_defaults_and_places() {
    Window w;
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Kestrow Version 1.00"));
    // QFont gives back the family that was asked for, even if the machine has no such font, so the
    // test does not depend on the installed fonts.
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
    // The width a check box needs for its text varies with the font in use, so only a minimum is
    // checked, while the position is exact.
    QVERIFY(sub_dir->width() >= 85);
    QCOMPARE(sub_dir->text(), QStringLiteral("SubDirectory"));
    QVERIFY(sub_dir->isChecked());
    // Right-to-left layout puts the box on the right of its text.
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
        // Asks for any ancestor and not for the direct parent, so other widgets may lie between
        // the page and its list.
        QVERIFY(pages->widget(i)->isAncestorOf(list));
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->font().families().value(0), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(list->font().pixelSize(), 15);
    }
    QVERIFY(w.get<QWidget>("tsList3")->isAncestorOf(w.get<QWidget>("Panel2")));
    QCOMPARE(w.get<QWidget>("Panel2")->height(), 33);

    QStringList file_items;
    // A separator is written as a dash to keep its place in the compared list.
    for (const QAction* action : w.menu("File1")->actions())
        file_items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(w.menu("File1")->title(), QStringLiteral("&File"));
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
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
    // The second size is larger and the third smaller than the first, so the panel is tested while
    // the window grows and while it shrinks.
    for (const QSize size : {QSize(451, 340), QSize(900, 700), QSize(300, 200)}) {
        w.form.resize(size);
        // Layouts are applied when pending events are handled; without this the old geometry could
        // be read.
        QCoreApplication::processEvents();
        auto* panel = w.get<QFrame>("Panel1");
        auto* pages = w.get<QTabWidget>("PageControl1");
        QCOMPARE(panel->height(), 54);
        // QRect::bottom() is top + height - 1. In an area 300 high, a panel of 54 starts at 246
        // and has its bottom at 299. The pages must then have their bottom at 245, one above the
        // panel's top, so that no gap or overlap remains.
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
    // A widget gets the keyboard focus only in an active window, so the focus checks below have to
    // wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.btnStart()->setFocus();
    QVERIFY(w.btnStart()->hasFocus());
    const char* order[] = {"edtDir", "chkSubDir", "cbExt", "PageControl1"};
    for (const char* name : order) {
        // The key goes to the widget that has the focus at this moment, so each round continues
        // from where the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* expected = w.get<QWidget>(name);
        QWidget* focus = QApplication::focusWidget();
        // The focus may rest on a part of the named control, such as the tab bar inside a
        // QTabWidget. A descendant counts as the control, and so does a widget whose focus proxy
        // is the control.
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

// Enter presses the focused button as Space does; the other buttons of the
// window (sbDirChoice, sbDelBat) take no focus.
void KwMainTest::enter_presses_the_focused_start_button_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // The keypad key is sent with KeypadModifier, as Qt reports it from a real keyboard.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void KwMainTest::enter_presses_the_focused_start_button() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.form.show();
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.get<QLineEdit>("edtDir")->setText(folder);
    w.btnStart()->setFocus();
    // The press starts the check and the whole check runs before keyClick returns, so the results
    // can be compared on the next lines.
    QTest::keyClick(w.btnStart(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fake_dialogs().messages, std::vector<QString>{kFinished});
    QCOMPARE(w.lines("lbList1").size(), 4);
    QCOMPARE(w.get<QToolButton>("sbDirChoice")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w.get<QToolButton>("sbDelBat")->focusPolicy(), Qt::NoFocus);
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
    // The sets above ignore the order. These two lines make sure that OK and NG take their lines
    // in the order of ALL.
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
    w.archive_check.during_check = [&](const std::string&, std::size_t,
                                       const engine::ProgressHook&) {
        // Several workers may get here at the same time and widgets belong to the window's thread,
        // so both the reading and the push_back are done inside the call.
        w.ui.call([&] { looks.push_back(look_of(w)); });
    };
    w.check(folder);
    // One look for each of the four matching archives. Without this count the loop below would
    // also pass with no looks at all.
    QCOMPARE(looks.size(), std::size_t{4});
    for (const Look& look : looks)
        verify_checking(look);
    verify_idle(w);
}

void KwMainTest::disabled_commands_do_nothing_when_reached_during_a_check() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.archive_check.during_check = [&](const std::string&, std::size_t ordinal,
                                       const engine::ProgressHook&) {
        // Ordinals count from 1, so the commands are tried once, while the second of four archives
        // is being checked.
        if (ordinal != 2) return;
        w.ui.call([&] {
            // With an answer ready, a chooser that opened after all would change edtDir, and the
            // last comparison would notice it.
            fake_dialogs().chooser_answer = QStringLiteral("/usr");
            w.get<QAction>("New1")->trigger();
            // Called directly because Qt delivers no clicks to a disabled button. The method
            // itself has to refuse during a check.
            w.form.sbDirChoiceClick();
        });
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
    // The hook runs inside show_message, so it sees the state before the start button's handler
    // has brought back the idle look.
    fake_dialogs().while_message_shown = [&] { looks.push_back(look_of(w)); };
    w.check(folder);
    QCOMPARE(looks.size(), std::size_t{1});
    verify_checking(looks.front());

    // Started with the window itself as Sender (a dropped folder): no message.
    w.form.btnStartClick(&w.form);
    // Still the one message of the first check, while the second check has added its 4 lines to
    // the 4 already there.
    QCOMPARE(fake_dialogs().messages.size(), std::size_t{1});
    QCOMPARE(w.lines("lbList1").size(), 8);
    verify_idle(w);
}

void KwMainTest::every_list_shows_its_newest_line_when_its_page_is_shown() {
    QStringList files;
    // Even numbers give names like f0_ok.lzh and odd ones like f1_bad.lzh, so OK and NG get 30
    // lines each and ALL gets 60, enough to make every list scroll.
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
        // Lets the page just shown lay itself out before positions are read from it.
        QCoreApplication::processEvents();
        QListView* list = w.list(page == 0 ? "lbList1" : page == 1 ? "lbList2" : "lbList3");
        QCOMPARE(list->currentIndex().row(), list->model()->rowCount() - 1);
        QVERIFY(list->verticalScrollBar()->maximum() > 0);  // the list is longer than its page
        // visualRect() is in viewport coordinates. The whole row has to lie inside, so a line cut
        // off at the lower edge fails.
        QVERIFY2(list->viewport()->rect().contains(list->visualRect(list->currentIndex())),
                 qPrintable(list->objectName()));
    }
}

void KwMainTest::stop_click_during_a_check_interrupts_it_and_keeps_the_lines() {
    QStringList files;
    // Numbers are padded to two digits and multiples of 3 are marked: 3 gives f03bad.lzh, 4 gives
    // f04.lzh.
    for (int i = 0; i < 40; ++i)
        files
            << QStringLiteral("f%1%2.lzh").arg(i, 2, 10, QLatin1Char('0')).arg(i % 3 ? "" : "bad");
    QTemporaryDir dir;
    const QString folder = make_tree(dir, files);
    Window one_at_a_time(1);
    one_at_a_time.check(folder);
    // One worker takes the archives in the order of the scan, so this list is the reference for
    // the interrupted check with more workers.
    const QStringList scan_order = one_at_a_time.lines("lbList1");
    // Drops the end message of the reference run, so that only the message of the interrupted
    // check is compared below.
    fake_dialogs().reset();

    Window w;
    // Long archives, unevenly long: the window waits for its workers meanwhile.
    w.archive_check.during_check = [](const std::string& path, std::size_t,
                                      const engine::ProgressHook& progress) {
        // The wait is 10, 20, 30 or 40 ms, chosen by the length of the path: a length that leaves
        // 3 when divided by 4 waits 10 + 3 * 10 = 40 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + path.size() % 4 * 10));
        progress();
    };
    // A click once the first lines are shown, as a person would make it.
    int shown_when_clicked = -1;
    // The timer can fire in the middle of w.check() because the window keeps handling events while
    // its workers are busy.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        // With fewer than three lines shown, nothing happens and the next timeout tries again.
        if (w.lines("lbList1").size() < 3) return;
        // Stopped before the click, so that no later timeout presses the button a second time.
        clicker.stop();
        shown_when_clicked = int(w.lines("lbList1").size());
        QTest::mouseClick(w.btnStart(), Qt::LeftButton);
    });
    clicker.start(5);
    w.check(folder);

    QCOMPARE(fake_dialogs().messages, std::vector<QString>{kInterrupted});
    QVERIFY(shown_when_clicked >= 3);
    // The lists hold what a one-at-a-time check stopped at that point holds:
    // the first lines of the scan, each in OK or NG, none after them.
    const QStringList all = w.lines("lbList1");
    // The lines seen at the click must still be there, and some of the 40 must be missing, or the
    // stop came too late to prove anything.
    QVERIFY2(all.size() >= shown_when_clicked && all.size() < scan_order.size(),
             qPrintable(QString::number(all.size())));
    // The lines must be an unbroken beginning of the scan. If 7 remain, they are its first 7, even
    // if another worker had already finished the ninth.
    QCOMPARE(all, scan_order.mid(0, all.size()));
    QCOMPARE(w.lines("lbList2").size() + w.lines("lbList3").size(), all.size());
    QVERIFY(is_subsequence(w.lines("lbList3"), all));
    verify_idle(w);
}

void KwMainTest::results_keep_the_scan_order_whatever_the_workers() {
    QStringList files;
    // Each round adds one file to the folder, one to a subfolder and one a level deeper, so the
    // order is also tested across folders.
    for (int i = 0; i < 12; ++i) {
        files << QStringLiteral("f%1.lzh").arg(i) << QStringLiteral("d%1/g%1bad.lzh").arg(i)
              << QStringLiteral("d%1/e/h%1.lzh").arg(i);
    }
    QTemporaryDir dir;
    const QString folder = make_tree(dir, files);
    Window one_at_a_time(1);
    one_at_a_time.check(folder);
    for (unsigned workers : {2u, 5u}) {
        Window w(workers);
        // Checks end out of order.
        w.archive_check.during_check = [](const std::string& path, std::size_t,
                                          const engine::ProgressHook&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(path.size() % 5));
        };
        w.check(folder);
        for (const char* list : {"lbList1", "lbList2", "lbList3"})
            QCOMPARE(w.lines(list), one_at_a_time.lines(list));
    }
    // Empty lists would compare equal as well, so the reference has to hold all 12 * 3 = 36
    // archives.
    QCOMPARE(one_at_a_time.lines("lbList1").size(), 36);
}

void KwMainTest::two_checks_in_a_row_append() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.check(folder);
    const QStringList first = w.lines("lbList1");
    const QStringList first_ng = w.lines("lbList3");
    w.check(folder);
    // This also fixes the order: the second scan of the unchanged folder must give the same
    // sequence as the first.
    QCOMPARE(w.lines("lbList1"), first + first);
    QCOMPARE(w.lines("lbList3"), first_ng + first_ng);
    QCOMPARE(fake_dialogs().messages, (std::vector<QString>{kFinished, kFinished}));
    // Rows count from 0, so the eighth line is row 7.
    QCOMPARE(w.list("lbList1")->currentIndex().row(), 7);
}

void KwMainTest::new_clears_all_three_lists_and_keeps_the_page() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.check(folder);
    auto* pages = w.get<QTabWidget>("PageControl1");
    // A page other than the first, so that staying on it can be told from a return to the start
    // page.
    pages->setCurrentIndex(1);
    w.get<QAction>("New1")->trigger();
    for (const char* list : {"lbList1", "lbList2", "lbList3"})
        QVERIFY(w.lines(list).isEmpty());
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), folder);
    QCOMPARE(w.get<QLabel>("statusCounts")->text(), QStringLiteral("ALL 0   OK 0   NG 0"));

    // The emptied lists fill again from their first line.
    w.check(folder);
    QCOMPARE(w.lines("lbList1").size(), 4);
    QCOMPARE(w.list("lbList1")->currentIndex().row(), 3);
}

void KwMainTest::error_inside_the_check_restores_idle_and_reaches_the_error_handler_data() {
    // Both rows end in the same message by different ways. An exception on a worker has to be
    // carried over to the window's thread, while the other one is thrown there directly.
    QTest::addColumn<bool>("in_worker");
    QTest::newRow("inside an archive check, on a worker") << true;
    QTest::newRow("inside the scan, while a view takes new lines") << false;
}

void KwMainTest::error_inside_the_check_restores_idle_and_reaches_the_error_handler() {
    QFETCH(bool, in_worker);
    QStringList files;
    for (int i = 0; i < 30; ++i)
        files << QStringLiteral("f%1.lzh").arg(i);
    QTemporaryDir dir;
    const QString folder = make_tree(dir, files);
    Window w;
    if (in_worker) {
        w.archive_check.during_check = [](const std::string& path, std::size_t,
                                          const engine::ProgressHook&) {
            if (path.ends_with("/f7.lzh")) throw std::runtime_error("行を挿入できません");
        };
    } else {
        // The window's own thread brings a view up to date and fails.
        bool thrown = false;
        // The signal is emitted while the model takes new rows, so the exception leaves through
        // the code that adds lines. The lambda keeps its own copy of thrown, hence mutable: the
        // connection outlives this block and is still called in the second check, when a reference
        // to the local variable would no longer be valid.
        QObject::connect(w.list("lbList1")->model(), &QAbstractItemModel::rowsInserted,
                         [thrown]() mutable {
                             if (thrown) return;
                             // Set before the throw, since nothing after it runs; later insertions
                             // then pass.
                             thrown = true;
                             throw std::runtime_error("行を挿入できません");
                         });
    }
    w.check(folder);
    // The text shown is the exception's own text with a full stop added.
    QCOMPARE(fake_dialogs().errors, std::vector<QString>{"行を挿入できません."});
    QVERIFY(fake_dialogs().messages.empty());
    verify_idle(w);
    // The lines told before the error stay, each path in ALL and in OK.
    const QStringList all = w.lines("lbList1");
    // No name contains "bad", so every line told belongs in OK too and the two lists must be
    // equal, wherever the error struck.
    QCOMPARE(w.lines("lbList2"), all);
    if (in_worker) {
        // The failing archive gives no line, so not all 30 can be there. How many there are
        // depends on how far the workers had got.
        QVERIFY(all.size() < files.size());
        QVERIFY(!all.contains(folder + "/f7.lzh"));
    }

    // Nothing of the failed check turns up in the next one.
    w.archive_check.during_check = nullptr;
    // The failed check has left its lines in the lists. They are cleared here so that the size
    // below counts the second check alone.
    w.get<QAction>("New1")->trigger();
    fake_dialogs().reset();
    w.check(folder);
    QCOMPARE(fake_dialogs().messages, std::vector<QString>{kFinished});
    QCOMPARE(w.lines("lbList1").size(), files.size());
}

// A view that cannot take the last lines while the idle look comes back (memory
// runs out): the window is idle again, the error reaches the error handler,
// and the program goes on.
void KwMainTest::idle_look_comes_back_when_the_views_fail_to_catch_up() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, {"a.lzh", "b.lzh", "c.lzh"});
    Window one_at_a_time(1);
    one_at_a_time.check(folder);
    // The scan decides which file comes first and which third, so the order is taken from a run
    // with one worker and not assumed to follow the names.
    const QStringList order = one_at_a_time.lines("lbList1");
    fake_dialogs().reset();

    // The first archive takes long, the third fails: the first two results are
    // told together with the failure, and wait for the views when it leaves.
    Window w(2);
    w.archive_check.during_check = [&](const std::string& path, std::size_t,
                                       const engine::ProgressHook&) {
        const QString name = QString::fromStdString(path);
        // While one worker sleeps here, the other has time to take the second and the third
        // archive.
        if (name == order[0]) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (name == order[2]) throw std::runtime_error("行を挿入できません");
    };
    bool fail_views = true;
    QObject::connect(w.list("lbList2")->model(), &QAbstractItemModel::rowsInserted, [&] {
        // The start caption is back only once the check look has ended, so the exception strikes
        // during the return to idle and not at an insertion while the check is running.
        if (fail_views && w.btnStart()->text() == QStringLiteral("検査開始")) {
            // Cleared before the throw, so the view fails once. The test later reads the flag to
            // make sure that the failure took place.
            fail_views = false;
            throw std::bad_alloc();
        }
    });
    w.check(folder);
    verify_idle(w);
    QVERIFY(!fail_views);
    // The second error may be reported only after w.check() has returned, so this keeps handling
    // events until it has arrived or the time is up.
    QTRY_COMPARE(fake_dialogs().errors.size(), std::size_t{2});
    QCOMPARE(fake_dialogs().errors[0], QStringLiteral("行を挿入できません."));
    // For bad_alloc the handler shows a text of its own instead of the exception's.
    QCOMPARE(fake_dialogs().errors[1], QStringLiteral("メモリが不足しています."));
}

void KwMainTest::exit_and_the_close_box_close_the_window_when_idle() {
    Window w;
    w.form.show();
    w.get<QAction>("Exit1")->trigger();
    // Closing hides the window but does not destroy it, so it can be shown again for the second
    // way of closing.
    QVERIFY(!w.form.isVisible());
    w.form.show();
    QVERIFY(w.form.close());  // the close box asks no question
    QVERIFY(fake_dialogs().messages.empty());
}

// An archive that would take hours: closing the window gives it up at once.
void KwMainTest::closing_during_a_check_abandons_the_archive_and_closes() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.form.show();
    // Written on a worker and read by the timer on the window's thread, hence atomic.
    std::atomic<bool> endless_started{false};
    w.archive_check.during_check = [&](const std::string&, std::size_t ordinal,
                                       const engine::ProgressHook& progress) {
        if (ordinal != 1) return;
        endless_started = true;
        // Nothing in the loop ends it, so the way out is an exception thrown by progress().
        // Without that call the worker would never return and the check could not end.
        while (true) {
            progress();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // Starts as true, so the test also fails if the timer never came to close the window.
    bool closed_at_once = true;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!endless_started) return;
        closer.stop();
        // During a check close() returns false: the window first gives up the check and closes
        // afterwards, which the last line of the test waits for.
        closed_at_once = w.form.close();
    });
    closer.start(5);
    QElapsedTimer clock;
    clock.start();
    w.check(folder);
    // A wide limit that only has to tell giving up from running on.
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(endless_started);
    QVERIFY(!closed_at_once);
    QVERIFY(fake_dialogs().messages.empty());  // no box left behind
    verify_idle(w);
    QTRY_VERIFY(!w.form.isVisible());
}

void KwMainTest::status_bar_shows_progress_totals_and_the_ng_reason() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, {"a.lzh", "b_bad.lzh", "c.lzh"});
    // With one worker, an archive starts after the ones before it are done, so the counts seen
    // from inside a check can be predicted.
    Window w(1);
    auto* message = w.get<QLabel>("statusMessage");
    auto* counts = w.get<QLabel>("statusCounts");
    QStringList messages_seen;
    QStringList counts_seen;
    w.archive_check.during_check = [&](const std::string&, std::size_t ordinal,
                                       const engine::ProgressHook& progress) {
        // Once the window has shown the archives before this one.
        const QString shown_before = QStringLiteral("ALL %1 ").arg(ordinal - 1);
        // For the third archive the text must begin with "ALL 2 ". The blank at the end keeps "ALL
        // 2" from matching "ALL 20".
        counts_seen << w.status_once("statusCounts", progress, [&](const QString& text) {
            return text.startsWith(shown_before);
        });
        w.ui.call([&] { messages_seen << message->text(); });
    };
    w.check(folder);
    QCOMPARE(messages_seen.size(), 3);
    // While checking: the newest path in ALL, the counts so far and the rate.
    const QStringList all = w.lines("lbList1");
    // While the third archive is checked, two lines have been told, and the newer one has index 1.
    // value() gives an empty string instead of stopping the program if the list is too short.
    QCOMPARE(messages_seen.last(), all.value(1));
    // The number after OK is left open, because the order of the scan decides whether b_bad.lzh is
    // among the first two.
    QVERIFY2(counts_seen.last().startsWith(QStringLiteral("ALL 2   OK ")),
             qPrintable(counts_seen.last()));
    QVERIFY2(counts_seen.last().contains(QStringLiteral("files/s")),
             qPrintable(counts_seen.last()));

    QCOMPARE(counts->text(), QStringLiteral("ALL 3   OK 2   NG 1"));
    QCOMPARE(message->text(), QString());
    // The NG page has one line and it is selected, so its reason appears. Going back to the ALL
    // page takes the reason away again.
    w.get<QTabWidget>("PageControl1")->setCurrentIndex(2);
    QCOMPARE(message->text(), QStringLiteral("fake damage in b_bad.lzh"));
    w.get<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QCOMPARE(message->text(), QString());
}

void KwMainTest::status_bar_counts_the_folders_that_could_not_be_read() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, {"a.lzh"});
    Window w;
    // A folder that does not exist counts as one that could not be read, and the check still ends
    // with the normal message.
    w.check(folder + "/missing");
    QCOMPARE(fake_dialogs().messages, std::vector<QString>{kFinished});
    QVERIFY(w.lines("lbList1").isEmpty());
    QCOMPARE(w.get<QLabel>("statusMessage")->text(), QStringLiteral("1 folder could not be read"));

    // The next check starts its count afresh.
    w.check(folder);
    QCOMPARE(w.lines("lbList1").size(), 1);
    QCOMPARE(w.get<QLabel>("statusMessage")->text(), QString());
}

void KwMainTest::archive_that_could_not_be_opened_is_in_all_only_and_says_why() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, {"a_locked.lzh", "b_bad.lzh", "c.lzh"});
    Window w(1);
    w.check(folder);
    const QStringList all = w.lines("lbList1");
    QCOMPARE(all.size(), 3);
    // The place of the locked archive depends on the scan, so it is looked up. The check for >= 0
    // has to come before its use as an index.
    const int locked = all.indexOf(folder + "/a_locked.lzh");
    QVERIFY(locked >= 0);
    QVERIFY(!w.lines("lbList2").contains(all[locked]));
    QVERIFY(!w.lines("lbList3").contains(all[locked]));
    // OK and NG add up to 2 and ALL is 3, because the archive that was not opened is counted in
    // ALL alone.
    QCOMPARE(w.get<QLabel>("statusCounts")->text(), QStringLiteral("ALL 3   OK 1   NG 1"));

    // The count at the end, and the reason on the line when it is selected.
    auto* message = w.get<QLabel>("statusMessage");
    QListView* list = w.list("lbList1");
    // Picks a row that is surely not the locked one; with three lines both 0 and 1 exist.
    const int other = locked == 0 ? 1 : 0;
    list->setCurrentIndex(list->model()->index(other, 0));
    QCOMPARE(message->text(), QStringLiteral("1 archive could not be opened"));
    list->setCurrentIndex(list->model()->index(locked, 0));
    QCOMPARE(message->text(), QStringLiteral("検査していません: Permission denied"));
    // The locked archive has no line on the OK page, so the message falls back to the count.
    w.get<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QCOMPARE(message->text(), QStringLiteral("1 archive could not be opened"));
}

void KwMainTest::folder_chooser_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected_start");
    QTest::addColumn<QString>("expected_text");
    const QString temp = QDir(QDir::tempPath()).absolutePath();
    const QString current = QDir::currentPath();
    // The separator at the end of the chosen folder is dropped: /usr/lib/ is shown as /usr/lib.
    QTest::newRow("opens at the typed folder") << temp << true << "/usr/lib/" << temp << "/usr/lib";
    QTest::newRow("missing folder opens at the current folder")
        << "/no/such/folder" << true << "/usr" << current << "/usr";
    // For the root the separator is the whole path, and dropping it would leave an empty text.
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
    // Left unset, the answer is an empty optional, which is how a cancelled chooser reports
    // itself.
    if (confirms) fake_dialogs().chooser_answer = answer;
    QTest::mouseClick(w.get<QToolButton>("sbDirChoice"), Qt::LeftButton);
    QCOMPARE(fake_dialogs().chooser_captions, std::vector<QString>{"ﾃﾞｨﾚｸﾄﾘの選択"});
    // Comparing the whole list also shows that one click opened the chooser exactly once.
    QCOMPARE(fake_dialogs().chooser_starts, std::vector<QString>{expected_start});
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), expected_text);
}

}  // namespace kestrow::ui::test
