/*
 * Starts windows with different command lines, or drops items on them, and compares what was
 * checked, listed and announced. Each test builds small trees of files and a Window over the
 * scripted check, which records paths and judges them by name alone. Checks started by activation
 * or a drop may still be running when the call returns, so the tests wait for the end message
 * before they read the lists. The fake dialogs are shared by all windows and are emptied before
 * each test.
 */
#include "tests/ui/start_up_test.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include <QComboBox>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

#include "tests/ui/test_window.h"

namespace kestrow::ui::test {
namespace {

// The expected counts rest on this list: "*.lzh" takes 3 of the names, as case is ignored and sub
// is searched, while "*.*" takes all 4.
const QStringList kSample = {"good1.lzh", "bad1.lzh", "notes.txt", "sub/GOOD2.LZH"};

// The name as the file system stores it, which is the form the command line and the archive check
// use.
std::string bytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A file URL made from the path's bytes, as a file manager sends it.
QUrl file_url(const std::string& path) {
    // Slashes stay and other special bytes become %XX: 0x8C turns into %8C, so a name that is not
    // UTF-8 can still be carried.
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

// Sends the enter event and then the drop, as a real drag would. Both are delivered synchronously,
// so `data` may live on the stack.
void drop(Window& w, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls << file_url(path);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &event);
}

// Waits until the window is really active, since activation is what starts the check of a folder
// argument.
void activate(Window& w) {
    w.form.show();
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
}

}  // namespace

// Needed because whole message lists are compared: one left by an earlier test would fail the
// next.
void StartUpTest::init() {
    fake_dialogs().reset();
}

void StartUpTest::no_arguments_shows_the_current_folder_and_checks_nothing() {
    Window w;
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), QDir::currentPath());
    QCOMPARE(w.get<QTabWidget>("PageControl1")->currentIndex(), 0);
    activate(w);
    // Runs the event loop for a moment, so that a check wrongly queued by the activation would
    // show up below.
    QTest::qWait(50);
    QVERIFY(w.archive_check.tested().empty());
    QVERIFY(fake_dialogs().messages.empty());
}

// `checked` counts archives in kSample under the mask; without a mask argument the window is
// expected to use "*.lzh".
void StartUpTest::folder_argument_is_checked_once_on_the_first_activation_data() {
    QTest::addColumn<QStringList>("extra_arguments");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("checked");
    QTest::newRow("folder") << QStringList{} << "*.lzh" << 3;
    QTest::newRow("folder and *.*") << QStringList{"*.*"} << "*.*" << 4;
    QTest::newRow("further arguments ignored") << QStringList{"*.*", "x", "y"} << "*.*" << 4;
}

void StartUpTest::folder_argument_is_checked_once_on_the_first_activation() {
    QFETCH(QStringList, extra_arguments);
    QFETCH(QString, mask);
    QFETCH(int, checked);
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    std::vector<std::string> arguments = {bytes(folder)};
    for (const QString& argument : extra_arguments)
        arguments.push_back(bytes(argument));
    Window w(arguments);
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), folder);
    QCOMPARE(w.get<QComboBox>("cbExt")->currentText(), mask);
    QVERIFY(w.archive_check.tested().empty());  // not before the window is activated

    activate(w);
    // Retries while events run, because the check goes on after activate() has returned.
    QTRY_COMPARE(fake_dialogs().messages, std::vector<QString>{"終了しました"});
    QCOMPARE(w.archive_check.tested().size(), std::size_t(checked));
    // Later activations start nothing.
    w.form.hide();
    // Hiding and showing the window again gives it a second activation; the count and the single
    // message must stay as they were.
    activate(w);
    QTest::qWait(50);
    QCOMPARE(w.archive_check.tested().size(), std::size_t(checked));
    QCOMPARE(fake_dialogs().messages.size(), std::size_t{1});
}

// `all` is the one line expected in lbList1, with TREE standing for the temporary folder, and `ng`
// the number of lines in lbList3. A missing file is listed as "Not Found" but does not count as
// damaged, so its `ng` is 0.
void StartUpTest::file_argument_is_checked_before_the_window_shows_data() {
    QTest::addColumn<QString>("argument");  // relative to the tree
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("all");
    QTest::addColumn<int>("ng");
    QTest::newRow("file") << "bad1.lzh"
                          << ""
                          << "TREE/bad1.lzh" << 1;
    QTest::newRow("file and mask") << "notes.txt"
                                   << "*.*"
                                   << "TREE/notes.txt" << 0;
    QTest::newRow("missing") << "gone.lzh"
                             << ""
                             << "TREE/gone.lzh:Not Found" << 0;
    QTest::newRow("relative folder") << "sub"
                                     << ""
                                     << "sub/GOOD2.LZH" << 0;
}

// For a file the lists are read straight after construction, with no activation and no wait, which
// proves that the constructor did the check. The "sub" row is the contrast: a folder still waits
// for the activation and ends with a message.
void StartUpTest::file_argument_is_checked_before_the_window_shows() {
    QFETCH(QString, argument);
    QFETCH(QString, mask);
    QFETCH(QString, all);
    QFETCH(int, ng);
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    // Lets the relative arguments resolve inside the tree. Declared after `dir` and before `w`, so
    // the window goes first, then the old current folder returns, and only then is the tree
    // deleted.
    const InFolder in_tree(bytes(folder));
    std::vector<std::string> arguments = {bytes(argument)};
    if (!mask.isEmpty()) arguments.push_back(bytes(mask));
    Window w(arguments);
    const bool is_folder = argument == QStringLiteral("sub");
    if (is_folder) {
        QCOMPARE(w.get<QLineEdit>("edtDir")->text(), argument);  // as typed
        activate(w);
        QTRY_COMPARE(fake_dialogs().messages.size(), std::size_t{1});
    } else {
        QCOMPARE(w.get<QLineEdit>("edtDir")->text(), QString());
    }
    // A relative file is listed by its full path, while a relative folder keeps its lines
    // relative. The replacement works on a copy, as `all` is read again below.
    QCOMPARE(w.lines("lbList1"), QStringList{QString(all).replace("TREE", folder)});
    QCOMPARE(w.lines("lbList3").size(), ng);
    if (!mask.isEmpty()) QCOMPARE(w.get<QComboBox>("cbExt")->currentText(), mask);
    if (!is_folder) {
        // Activation must add neither a message nor a second check: the count stays at 1 for a
        // file that exists and 0 for a missing one.
        activate(w);
        QTest::qWait(50);
        QVERIFY(fake_dialogs().messages.empty());
        QCOMPARE(w.archive_check.tested().size(), std::size_t(all.endsWith("Not Found") ? 0 : 1));
    }
}

void StartUpTest::relative_file_when_the_current_folder_is_gone_is_not_found() {
    QTemporaryDir dir;
    const std::string gone = bytes(dir.filePath(QStringLiteral("gone")));
    std::filesystem::create_directory(gone);
    const InFolder in_gone(gone);
    // Removing the folder the process stands in leaves no current path to complete "a.lzh" with,
    // so the line keeps the name as given and no error box may appear.
    std::filesystem::remove(gone);
    Window w({"a.lzh"});
    QCOMPARE(w.lines("lbList1"), QStringList{"a.lzh:Not Found"});
    QVERIFY(fake_dialogs().errors.empty());
    QVERIFY(w.archive_check.tested().empty());
}

// Four archives are checked: one from the first folder, two from the second, and the file. Two are
// damaged by name, b_bad.lzh and the Shift-JIS one. Only folders reach edtDir, so it ends on the
// second.
void StartUpTest::dropped_folders_and_file_are_checked_in_order_with_one_message() {
    QTemporaryDir first_dir;
    QTemporaryDir second_dir;
    const QString first = make_tree(first_dir, {"a.lzh"});
    const QString second = make_tree(second_dir, {"b_bad.lzh", "c.lzh"});
    const ShiftJisTree shift_jis;  // a dropped file whose name is not UTF-8
    const std::string file = shift_jis.folder + "/" + kShiftJisFile;
    Window w;
    w.form.show();
    drop(w, {bytes(first), bytes(second), file});
    QTRY_COMPARE(fake_dialogs().messages, std::vector<QString>{"終了しました"});
    QCOMPARE(w.archive_check.tested().size(), std::size_t{4});
    // The order holds even with several workers, because the first folder has a single archive and
    // the file comes after both folders.
    QCOMPARE(w.archive_check.tested().front(), bytes(first) + "/a.lzh");
    QCOMPARE(w.archive_check.tested().back(), file);
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), second);
    QCOMPARE(w.lines("lbList3").size(), 2);
}

void StartUpTest::stop_during_the_first_dropped_folder_skips_the_rest() {
    QTemporaryDir first_dir;
    QTemporaryDir second_dir;
    const QString first = make_tree(first_dir, {"a.lzh", "b.lzh", "c.lzh"});
    const QString second = make_tree(second_dir, {"d.lzh"});
    Window w(1);  // one worker: nothing after the first archive has started
    w.form.show();
    w.archive_check.during_check = [&](const std::string&, std::size_t ordinal,
                                       const engine::ProgressHook&) {
        // During a check btnStart stops it. The worker waits in call() until the click has been
        // handled, so the stop arrives before the first answer does.
        if (ordinal == 1) w.ui.call([&] { QTest::mouseClick(w.btnStart(), Qt::LeftButton); });
    };
    drop(w, {bytes(first), bytes(second), bytes(first) + "/a.lzh"});
    QTRY_COMPARE(fake_dialogs().messages, std::vector<QString>{"検査を中断しました"});
    // The lists stop at the first archive; nothing of the second folder or
    // the file was looked at.
    QCOMPARE(w.lines("lbList1").size(), 1);
    for (const std::string& path : w.archive_check.tested())
        QVERIFY2(path.starts_with(bytes(first) + "/"), path.c_str());
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), first);
}

// A drop in the middle of a scan is checked at once and both runs finish: 20 files and the dropped
// one give 21 lines.
void StartUpTest::file_dropped_during_a_check_lands_among_its_lines() {
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 20; ++i)
        files << QStringLiteral("f%1.lzh").arg(i);
    const QString folder = make_tree(dir, files);
    QTemporaryDir other;
    const QString dropped = make_tree(other, {"dropped_bad.lzh"}) + "/dropped_bad.lzh";
    Window w(1);
    w.form.show();
    w.archive_check.during_check = [&](const std::string&, std::size_t ordinal,
                                       const engine::ProgressHook&) {
        // Ordinal 2 occurs once, so the dropped file's own check does not drop it again. The short
        // sleep keeps the scan going long enough for the dropped line to land before its end.
        if (ordinal == 2) w.ui.call([&] { drop(w, {bytes(dropped)}); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    w.check(folder);
    // The drop's own message, and the check's: the check went on to its end.
    QTRY_COMPARE(fake_dialogs().messages.size(), std::size_t{2});
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    QCOMPARE(fake_dialogs().messages, (std::vector<QString>{"終了しました", "終了しました"}));
    const QStringList all = w.lines("lbList1");
    QCOMPARE(all.size(), 21);
    QVERIFY(all.contains(dropped));
    QVERIFY2(all.last() != dropped, "the dropped file is checked at once, not after the scan");
    QCOMPARE(w.lines("lbList3"), QStringList{dropped});
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), folder);
}

void StartUpTest::only_local_files_can_be_dropped() {
    Window w;
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org/a.lzh"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &enter);
    QVERIFY(!enter.isAccepted());
}

}  // namespace kestrow::ui::test
