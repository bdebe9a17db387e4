#include "tests/ui/file_names_test.h"

#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/ui/test_window.h"
#include "ui/display_text.h"

namespace kestrow::ui::test {
void FileNamesTest::init() {
    fake_dialogs().reset();
}

// The escaping itself is tested in tests/platform; here only that Qt gets it as UTF-8.
void FileNamesTest::display_text_is_decoded_as_utf8() {
    QCOMPARE(kestrow::ui::display_text("/データ/\x83\x65\n"),
             QStringLiteral("/データ/\\x83e\\x0a"));
}

void FileNamesTest::folder_named_in_shift_jis_is_checked_byte_for_byte() {
    const ShiftJisTree tree;
    const QString shown = kestrow::ui::display_text(tree.folder);
    QVERIFY(shown.endsWith(QStringLiteral("/\\x83e\\x83X\\x83g")));
    const InFolder in_folder(tree.folder);
    Window w(1);  // one worker: the second check sees the first one's line
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), shown);
    // While the second archive is checked, the first one's line is the newest.
    QStringList status_seen;
    w.archive_check.during_check = [&](const std::string&, std::size_t ordinal,
                                       const engine::ProgressHook& progress) {
        status_seen << w.status_once("statusMessage", progress, [&](const QString& text) {
            return ordinal == 1 || !text.isEmpty();
        });
    };
    QTest::mouseClick(w.btnStart(), Qt::LeftButton);

    QCOMPARE(fake_dialogs().messages, std::vector<QString>{"終了しました"});
    QCOMPARE(tested(w), tree.files());
    const QString shown_file = shown + QStringLiteral("/\\x8c\\x9f\\x8d\\xb8 bad.lzh");
    QCOMPARE(w.lines("lbList3"), QStringList{shown_file});
    // The status bar names the newest path checked, with its bytes shown.
    QVERIFY2(status_seen.contains(shown_file) || status_seen.contains(shown + "/good.lzh"),
             qPrintable(status_seen.join(u'|')));

    // Saved as the bytes they are.
    fake_dialogs().save_answer =
        QFile::decodeName(QByteArray::fromStdString(tree.folder)) + QStringLiteral("/ng.txt");
    w.get<QTabWidget>("PageControl1")->setCurrentIndex(2);
    w.get<QAction>("Save1")->trigger();
    std::ifstream saved(tree.folder + "/ng.txt", std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(saved), {}};
    QCOMPARE(content, tree.folder + "/" + kShiftJisFile + "\r\n");
}

void FileNamesTest::chooser_gives_the_bytes_of_a_shift_jis_folder() {
    const ShiftJisTree tree;
    Window w;
    // Qt's own text for the folder has lost its bytes; the window finds them again.
    fake_dialogs().chooser_answer = QFile::decodeName(QByteArray::fromStdString(tree.folder));
    QVERIFY(QFile::encodeName(*fake_dialogs().chooser_answer).toStdString() != tree.folder);
    QTest::mouseClick(w.get<QToolButton>("sbDirChoice"), Qt::LeftButton);
    QCOMPARE(w.get<QLineEdit>("edtDir")->text(), kestrow::ui::display_text(tree.folder));

    // Opened again, the chooser starts at the nearest folder Qt can open.
    QTest::mouseClick(w.get<QToolButton>("sbDirChoice"), Qt::LeftButton);
    QCOMPARE(fake_dialogs().chooser_starts.back(), tree.base.path());

    QTest::mouseClick(w.btnStart(), Qt::LeftButton);
    QCOMPARE(tested(w), tree.files());
}

void FileNamesTest::typed_mask_is_the_one_the_scan_gets_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("*") << "*" << QStringList{"noext"};
    QTest::newRow("*.lz") << "*.lz" << QStringList{"b.lz"};
    QTest::newRow("*.*") << "*.*" << QStringList{"a.lzh", "b.lz", "c.txt", "noext"};
    QTest::newRow("empty") << "" << QStringList{"noext"};
}

void FileNamesTest::typed_mask_is_the_one_the_scan_gets() {
    QFETCH(QString, mask);
    QFETCH(QStringList, checked);
    QTemporaryDir dir;
    const QString folder = make_tree(dir, {"a.lzh", "b.lz", "c.txt", "noext"});
    Window w;
    w.form.show();
    auto* box = w.get<QComboBox>("cbExt");
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), mask);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(box->currentText(), mask);
    QCOMPARE(box->count(), 2);
    w.check(folder);
    std::set<std::string> expected;
    for (const QString& name : checked)
        expected.insert((folder + u'/' + name).toStdString());
    QCOMPARE(tested(w), expected);
}

}  // namespace kestrow::ui::test
