/*
 * Drives a window through its save, delete-batch and salvage commands and compares the files
 * written with the lines its lists show. A test typically builds a temporary tree, runs
 * `w.check()` on it to fill the lists, and then triggers a control. The answers a dialog will give
 * have to be put into `fake_dialogs()` before the control is triggered, and what was asked or
 * shown is read back from there afterwards. That object is shared by the tests, so `init()` resets
 * it before each one.
 */
#include "tests/ui/list_output_test.h"

#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/ui/test_window.h"

namespace kestrow::ui::test {
namespace {

// Names with "bad" are expected in the NG list, so this gives four lines in all and two NG. The
// percent sign, the space and the upper-case extensions are there for the quoting and matching to
// deal with.
const QStringList kSample = {"good1.lzh", "bad1.lzh", "sub/GOOD2.LZH", "sub/bad2 50%.Lzh"};

// The marker keeps a file that was never written apart from an empty one, which gives an empty
// array. The test of saving an empty list depends on that difference.
QByteArray content_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "(missing)";
    return file.readAll();
}

// The list text file the window's `list` should give.
QByteArray as_list_file(const QStringList& lines) {
    QByteArray content;
    // The last line gets its line end too: "a" and "b" give `a\r\nb\r\n`, and no lines give no
    // bytes at all.
    for (const QString& line : lines)
        content += line.toUtf8() + "\r\n";
    return content;
}

QStringList filters(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromLatin1(text);
    return list;
}

// The command has run to its end when the click returns, so callers read the written file and the
// recorded requests straight away.
void press_del_bat(Window& w) {
    QTest::mouseClick(w.get<QToolButton>("sbDelBat"), Qt::LeftButton);
}

}  // namespace

// Without this, answers, hooks and recorded errors or messages of an earlier test or data row
// would be counted in the next one.
void ListOutputTest::init() {
    fake_dialogs().reset();
}

void ListOutputTest::save_offers_the_page_name_and_writes_the_page_shown_after_the_dialog() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    QTemporaryDir out;
    Window w;
    w.check(folder);
    auto* pages = w.get<QTabWidget>("PageControl1");
    // Both arrays are indexed by page number, so their order must follow that of the tabs.
    const char* lists[] = {"lbList1", "lbList2", "lbList3"};
    const QString names[] = {"LhaList.Txt", "LhaOK.Txt", "LhaNG.Txt"};
    for (int page = 0; page < 3; ++page) {
        pages->setCurrentIndex(page);
        // A path of its own for each page, so that a save that wrote nothing cannot pass on the
        // file of the page before.
        fake_dialogs().save_answer = out.filePath(QStringLiteral("chosen%1.txt").arg(page));
        w.get<QAction>("Save1")->trigger();
        QCOMPARE(fake_dialogs().save_requests.back().file_name, names[page]);
        QCOMPARE(fake_dialogs().save_requests.back().filters,
                 filters({"Text Files (*.Txt)", "All Files (*)"}));
        QCOMPARE(fake_dialogs().save_requests.back().default_suffix, QString());
        QCOMPARE(content_of(*fake_dialogs().save_answer), as_list_file(w.lines(lists[page])));
    }
    // Makes sure the comparisons above were not between empty lists.
    QCOMPARE(w.lines("lbList1").size(), 4);
    QCOMPARE(w.lines("lbList3").size(), 2);

    // The page shown when the dialog closes decides; the offered name follows
    // the page shown when it opens, whatever was chosen before.
    pages->setCurrentIndex(2);
    // The dialog opens on page 2 and closes on page 1, so the offered name comes from the NG page
    // and the content from `lbList2`.
    fake_dialogs().while_save_dialog_shown = [&] { pages->setCurrentIndex(1); };
    fake_dialogs().save_answer = out.filePath(QStringLiteral("switched.txt"));
    w.get<QAction>("Save1")->trigger();
    QCOMPARE(fake_dialogs().save_requests.back().file_name, QStringLiteral("LhaNG.Txt"));
    QCOMPARE(content_of(*fake_dialogs().save_answer), as_list_file(w.lines("lbList2")));

    // An empty list gives an empty file.
    w.get<QAction>("New1")->trigger();
    fake_dialogs().while_save_dialog_shown = nullptr;
    // The answer is still `switched.txt`, which already holds lines: an empty result shows that
    // the old content was replaced.
    w.get<QAction>("Save1")->trigger();
    QCOMPARE(content_of(*fake_dialogs().save_answer), QByteArray());
    QVERIFY(fake_dialogs().errors.empty());
}

void ListOutputTest::save_writes_the_bytes_of_a_name_that_is_not_utf8() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // 0x83 cannot begin a UTF-8 sequence, and the second byte, 0x5C, equals an ASCII backslash.
    // The space also ends the last escape, which would otherwise take in the hex digits b, a and
    // d.
    const std::string name = "\x83\x5C\x8C\x9F bad.lzh";  // Shift-JIS
    std::ofstream(folder + "/" + name).put('x');
    QTemporaryDir out;
    Window w;
    w.check(dir.path());
    fake_dialogs().save_answer = out.filePath(QStringLiteral("all.txt"));
    w.get<QAction>("Save1")->trigger();
    // Put together from `std::string`, so the name's bytes never pass through a `QString`, which
    // could not hold them unchanged.
    const QByteArray expected = QByteArray::fromStdString(folder + "/" + name + "\r\n");
    QCOMPARE(content_of(*fake_dialogs().save_answer), expected);
    w.get<QTabWidget>("PageControl1")->setCurrentIndex(2);
    fake_dialogs().save_answer = out.filePath(QStringLiteral("del.bat"));
    press_del_bat(w);
    QCOMPARE(content_of(*fake_dialogs().save_answer),
             QByteArray::fromStdString("del \"" + folder + "/" + name + "\"\r\n"));
    std::remove((folder + "/" + name).c_str());  // a name QTemporaryDir cannot remove
}

void ListOutputTest::cancel_writes_nothing() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    Window w;
    w.check(folder);
    // No answer is set, so both dialogs below end as cancelled. The current folder is watched
    // because a bare offered name would be written there.
    const QStringList files_before = QDir::current().entryList(QDir::Files);
    w.get<QAction>("Save1")->trigger();
    press_del_bat(w);
    QCOMPARE(fake_dialogs().save_requests.size(), std::size_t{2});
    QCOMPARE(QDir::current().entryList(QDir::Files), files_before);
    // The check leaves the last of the two NG lines current. A batch that goes ahead clears the
    // current line, so row 1 shows that cancelling stopped before that.
    QCOMPARE(w.list("lbList3")->currentIndex().row(), 1);  // not touched
    // A cancelled batch dialog keeps offering the name it offered.
    press_del_bat(w);
    QCOMPARE(fake_dialogs().save_requests.back().file_name, QStringLiteral("LhaDel.bat"));
    QVERIFY(fake_dialogs().errors.empty());
}

void ListOutputTest::delete_batch_remembers_its_name_and_keeps_the_ng_list() {
    QStringList files = kSample;
    // Adds f00 to f59, which with the two bad samples makes 62 NG lines, giving the scroll
    // position checked below something to move over.
    for (int i = 0; i < 60; ++i)
        files << QStringLiteral("many/f%1_bad.lzh").arg(i, 2, 10, QLatin1Char('0'));
    QTemporaryDir dir;
    const QString folder = make_tree(dir, files);
    QTemporaryDir out;
    Window w;
    w.form.show();
    w.check(folder);
    w.get<QTabWidget>("PageControl1")->setCurrentIndex(2);
    // Lets the shown window handle its pending layout and page change before the scroll bar
    // matters.
    QCoreApplication::processEvents();
    const QStringList ng = w.lines("lbList3");
    QCOMPARE(ng.size(), 62);

    fake_dialogs().save_answer = out.filePath(QStringLiteral("first.bat"));
    press_del_bat(w);
    // Used only until the next press, which records another request and may move the stored ones.
    const SaveFileRequest& request = fake_dialogs().save_requests.back();
    QCOMPARE(request.file_name, QStringLiteral("LhaDel.bat"));
    QCOMPARE(request.filters,
             filters({"Batch Files (*.Bat)", "Shell Scripts (*.sh)", "All Files (*)"}));
    QCOMPARE(request.default_suffix, QStringLiteral("bat"));
    QByteArray expected;
    // In a batch file a single percent sign starts a variable or argument, so `50%.Lzh` has to be
    // written as `50%%.Lzh`.
    for (const QString& line : ng)
        expected += "del \"" + line.toUtf8().replace("%", "%%") + "\"\r\n";
    QCOMPARE(content_of(out.filePath(QStringLiteral("first.bat"))), expected);
    // Guards the sample itself: without a percent sign in some name, the doubling would go
    // untested.
    QVERIFY(expected.contains("50%%.Lzh\"\r\n"));

    QCOMPARE(w.lines("lbList3"), ng);
    // Writing the batch keeps the lines but drops the current line and the selection, and puts the
    // list back at its top.
    QVERIFY(!w.list("lbList3")->currentIndex().isValid());
    QVERIFY(!w.list("lbList3")->selectionModel()->hasSelection());
    QCOMPARE(w.list("lbList3")->verticalScrollBar()->value(), 0);

    // The `.sh` ending of the chosen name selects a shell script instead of batch lines. The
    // offered name is by now the full path chosen the time before.
    fake_dialogs().save_answer = out.filePath(QStringLiteral("LhaDel.sh"));
    press_del_bat(w);
    QCOMPARE(fake_dialogs().save_requests.back().file_name, out.filePath("first.bat"));
    QVERIFY(
        content_of(out.filePath(QStringLiteral("LhaDel.sh"))).startsWith("#!/bin/sh\nrm -f -- '"));
    press_del_bat(w);
    QCOMPARE(fake_dialogs().save_requests.back().file_name, out.filePath("LhaDel.sh"));
    QCOMPARE(w.lines("lbList3"), ng);
    QVERIFY(fake_dialogs().errors.empty());
}

void ListOutputTest::delete_batch_of_a_relative_folder_names_absolute_paths() {
    QTemporaryDir dir;
    // Symbolic links in the temporary path are resolved, since the current folder may be reported
    // in its resolved form.
    const QString root = QDir(make_tree(dir, {"rel/bad1.lzh", "rel/good1.lzh"})).canonicalPath();
    const QString previous = QDir::currentPath();
    QTemporaryDir out;
    Window w;
    QVERIFY(QDir::setCurrent(root));
    w.check(QStringLiteral("rel"));
    // The batch is written from another current folder: the check's counts.
    QVERIFY(QDir::setCurrent(out.path()));
    // The list keeps the relative text. If the batch were resolved at the time of the press, its
    // path would begin with `out` instead of `root`.
    QCOMPARE(w.lines("lbList3"), QStringList{QStringLiteral("rel/bad1.lzh")});
    fake_dialogs().save_answer = out.filePath(QStringLiteral("LhaDel.bat"));
    press_del_bat(w);
    // The current folder belongs to the whole process, and a failing `QCOMPARE` returns at once,
    // so it is put back before the file is compared.
    QDir::setCurrent(previous);
    QCOMPARE(content_of(out.filePath(QStringLiteral("LhaDel.bat"))),
             "del \"" + root.toUtf8() + "/rel/bad1.lzh\"\r\n");
    QCOMPARE(w.lines("lbList3"), QStringList{QStringLiteral("rel/bad1.lzh")});
}

void ListOutputTest::delete_batch_failures_show_their_text_and_keep_the_ng_list_data() {
    QTest::addColumn<QString>("target");    // relative to the output folder
    QTest::addColumn<QString>("extra_ng");  // a file to add to the tree, NG
    QTest::addColumn<bool>("limit_size");   // writes beyond 16 bytes fail
    QTest::addColumn<QString>("error");     // OUT: the output folder, TREE: the tree
    QTest::newRow("missing folder")
        << "missing/LhaDel.bat"
        << "" << false << "ﾌｧｲﾙ OUT/missing/LhaDel.bat を作成できません.";
    // The limit is too small for even one line: `del "`, `/bad1.lzh` and the closing quote with
    // its line end already take 17 bytes.
    QTest::newRow("write fails") << "LhaDel.bat"
                                 << "" << true << "ｽﾄﾘｰﾑへの書き込みｴﾗｰ.";
    // The quotation mark would end the quoted path early in a batch line, so the whole batch is
    // refused.
    QTest::newRow("quotation mark in a path")
        << "LhaDel.bat"
        << "say \"x\" bad.lzh" << false
        << "ﾊﾟｽ TREE/say \"x\" bad.lzh は \" か改行を含むため、ﾊﾞｯﾁﾌｧｲﾙに書けません。"
           "名前を .sh で終えるとｼｪﾙｽｸﾘﾌﾟﾄとして保存できます。";
}

void ListOutputTest::delete_batch_failures_show_their_text_and_keep_the_ng_list() {
    QFETCH(QString, target);
    QFETCH(QString, extra_ng);
    QFETCH(bool, limit_size);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QStringList files = kSample;
    if (!extra_ng.isEmpty()) files << extra_ng;
    const QString folder = make_tree(dir, files);
    QTemporaryDir out;
    // An earlier batch under the usual name, which has to survive each of the failures unchanged.
    QFile old(out.filePath(QStringLiteral("LhaDel.bat")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old batch\r\n");
    old.close();

    Window w;
    w.check(folder);
    const QStringList ng = w.lines("lbList3");
    fake_dialogs().save_answer = out.filePath(target);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    if (limit_size) {
        rlimit limit = previous;
        // Only the soft limit is lowered, so the process may raise it again without privileges.
        limit.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    press_del_bat(w);
    // Restored before any check, as the limit covers every file the process writes, including test
    // output sent to a file.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, old_handler);

    QCOMPARE(fake_dialogs().errors,
             std::vector<QString>{error.replace("OUT", out.path()).replace("TREE", folder)});
    QCOMPARE(w.lines("lbList3"), ng);
    // Unlike a cancelled dialog, a failed batch still clears the current line.
    QVERIFY(!w.list("lbList3")->currentIndex().isValid());
    QCOMPARE(content_of(out.filePath(QStringLiteral("LhaDel.bat"))), QByteArray("old batch\r\n"));
    // Hidden entries are listed too, so a temporary file left behind would show up.
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"LhaDel.bat"});
}

void ListOutputTest::delete_batch_during_a_check_writes_the_lines_present_and_the_check_goes_on() {
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << QStringLiteral("f%1_bad.lzh").arg(i);
    const QString folder = make_tree(dir, files);
    QTemporaryDir out;
    Window w;
    fake_dialogs().save_answer = out.filePath(QStringLiteral("LhaDel.bat"));
    bool enabled_when_pressed = false;
    w.archive_check.during_check = [&](const std::string&, std::size_t ordinal,
                                       const engine::ProgressHook&) {
        // Only one of the six checks presses the button, while it is still running; the press goes
        // through `w.ui.call` because widgets belong to the window's thread.
        if (ordinal != 4) return;
        w.ui.call([&] {
            enabled_when_pressed = w.get<QToolButton>("sbDelBat")->isEnabled();
            press_del_bat(w);
        });
    };
    w.check(folder);
    QVERIFY(enabled_when_pressed);
    // The lines recorded when it was pressed: the first lines of the final
    // list, never all six (the fourth check had not ended).
    const QByteArray written = content_of(*fake_dialogs().save_answer);
    const QStringList ng = w.lines("lbList3");
    QByteArray expected;
    int lines = 0;
    // Adds whole lines until the written length is reached: three lines written stop it at `lines`
    // 3. A line cut short overshoots and fails the comparison.
    while (lines < ng.size() && expected.size() < written.size())
        expected += "del \"" + ng[lines++].toUtf8() + "\"\r\n";
    QVERIFY(lines < 6);
    QCOMPARE(written, expected);
    QCOMPARE(fake_dialogs().messages, std::vector<QString>{"終了しました"});
    QCOMPARE(w.lines("lbList1").size(), 6);
    QCOMPARE(w.lines("lbList3").size(), 6);
    QVERIFY(fake_dialogs().errors.empty());
}

void ListOutputTest::salvage_asks_for_a_folder_and_writes_a_folder_per_ng_archive() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    QTemporaryDir out;
    Window w;
    w.check(folder);
    // The check has already left its own end message, so the salvage is measured from this count.
    const qsizetype messages = static_cast<qsizetype>(fake_dialogs().messages.size());
    auto* salvage = w.get<QToolButton>("sbSalvage");
    QTest::mouseClick(salvage, Qt::LeftButton);  // cancelled
    QCOMPARE(fake_dialogs().chooser_captions.size(), std::size_t{1});
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    fake_dialogs().chooser_answer = out.path();
    QTest::mouseClick(salvage, Qt::LeftButton);
    QCOMPARE(static_cast<qsizetype>(fake_dialogs().messages.size()), messages + 1);
    // Every NG archive gets its folder and its report, whatever it held.
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
             2 * w.lines("lbList3").size());
    QVERIFY(fake_dialogs().errors.empty());
}

// The salvage runs beside the window's thread: the window answers its events
// (a timer fires, and closes it) while an archive is held, busy with its
// settings disabled; the close stops the salvage before the next archive and
// the window closes once it has ended, without a message.
void ListOutputTest::salvage_leaves_the_window_answering_and_a_close_stops_it() {
    QTemporaryDir dir;
    const QString folder = make_tree(dir, kSample);
    QTemporaryDir out;
    std::atomic<int> salvaged{0};
    std::atomic<bool> holding{false};
    // Stands in for the salvage of one archive: it holds until a stop is requested. The ten-second
    // limit turns a stop that never comes into a failed test instead of a hang.
    Window w([&](const std::string&, const std::string&, const salvage::StopRequest& stop) {
        ++salvaged;
        holding = true;
        QDeadlineTimer limit(10000);
        while (!stop() && !limit.hasExpired())
            QThread::msleep(1);
        holding = false;
        salvage::ArchiveSalvage held;
        held.stopped = stop();
        return held;
    });
    w.form.show();
    w.check(folder);
    // With a single NG archive, a count of one below would not show that the stop kept the next
    // from starting.
    QVERIFY(w.lines("lbList3").size() >= 2);
    const std::size_t messages = fake_dialogs().messages.size();
    fake_dialogs().chooser_answer = out.path();

    bool answered = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The timer can fire before the salvage has begun, and again after the close; both are
        // passed over. `holding` is atomic because the salvage sets it from another thread.
        if (!holding || answered) return;
        answered = true;
        QVERIFY(!w.get<QLineEdit>("edtDir")->isEnabled());
        QVERIFY(QApplication::overrideCursor() != nullptr);
        w.form.close();
    });
    timer.start(1);
    QTest::mouseClick(w.get<QToolButton>("sbSalvage"), Qt::LeftButton);
    timer.stop();

    // The click returns only after the salvage has ended, so this is true only if events were
    // handled during it.
    QVERIFY(answered);
    QCOMPARE(salvaged.load(), 1);
    QCOMPARE(fake_dialogs().messages.size(), messages);
    // The close asked for during the salvage takes effect later, so events are processed until the
    // window is hidden.
    QTRY_VERIFY_WITH_TIMEOUT(!w.form.isVisible(), 10000);
    QVERIFY(w.get<QLineEdit>("edtDir")->isEnabled());
    QVERIFY(fake_dialogs().errors.empty());
}

}  // namespace kestrow::ui::test
