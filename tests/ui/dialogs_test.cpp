/*
 * Checks the title derived from the program's path, the report of an exception that leaves an
 * event handler, and the real message, error, folder and save dialogs. The dialog calls return
 * only when their box is closed, so each test registers a callback with answer_next_modal() first.
 * The callback copies what it sees into locals and closes the box, and the checks mostly follow
 * after the call. The exception test reads the shared fake dialogs instead, which init() resets
 * before each test.
 */
#include "tests/ui/dialogs_test.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "tests/ui/fake_dialogs.h"
#include "tests/ui/modal_answer.h"
#include "ui/app_title.h"
#include "ui/message_box.h"
#include "ui/qt_dialogs.h"

namespace kestrow::ui::test {
namespace {

// Throws from its event handler, as a faulty handler would.
class ThrowingObject : public QObject {
public:
    int handled = 0;
    bool event(QEvent* event) override {
        // Only the event the test posts throws; others that Qt sends to the object are handled as
        // usual.
        if (event->type() != QEvent::User) return QObject::event(event);
        ++handled;
        throw std::runtime_error("ファイル x.txt を作成できません");
    }
};

// overrideCursor() is null when no override is set. BitmapCursor stands for that case, as these
// tests set no cursor of that shape.
Qt::CursorShape override_shape() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BitmapCursor;
}

}  // namespace

void DialogsTest::init() {
    fake_dialogs().reset();
}

void DialogsTest::application_title_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    // The rows together fix the rule: take the name after the last '/', cut it at its first
    // period, keep the first letter as it is and lower the rest. "MyTool.v2.exe" gives "Mytool",
    // and "kestrow" does not gain a capital. The period in the folder "a.b" does not count.
    QTest::newRow("upper case name") << "/opt/tools/KESTROW.EXE"
                                     << "Kestrow";
    QTest::newRow("posix name") << "/usr/bin/kestrow"
                                << "kestrow";
    QTest::newRow("cut at first period") << "/opt/a.b/MyTool.v2.exe"
                                         << "Mytool";
    QTest::newRow("relative") << "./UI_tests"
                              << "Ui_tests";
    QTest::newRow("no folder") << "KESTROW"
                               << "Kestrow";
}

void DialogsTest::application_title() {
    QFETCH(QString, executable);
    QFETCH(QString, title);
    // Qualified in full, because inside this class the plain name means the test method itself.
    QCOMPARE(kestrow::ui::application_title(executable), title);
}

void DialogsTest::error_leaving_an_event_handler_is_shown_and_the_program_goes_on() {
    ThrowingObject object;
    // Two events are queued so that the second shows the loop still runs after the first handler
    // threw. postEvent() takes ownership of the events, so they must come from new.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(object.handled, 2);
    // The thrown text has no full stop at its end; the one expected here is added when the error
    // is shown.
    QCOMPARE(fake_dialogs().errors, (std::vector<QString>{"ファイル x.txt を作成できません.",
                                                          "ファイル x.txt を作成できません."}));
}

void DialogsTest::message_box_closes_with_enter_and_esc_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void DialogsTest::message_box_closes_with_enter_and_esc() {
    QFETCH(int, key);
    // Stays false if no box appears, and is set back to false if the key did not close it, so
    // either failure reaches the check at the end.
    bool answered = false;
    answer_next_modal([&](QWidget* box) {
        answered = true;
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key));
        // A box the key did not close would keep run() from returning.
        if (box->isVisible()) {
            qWarning("the key did not close the box");
            box->close();
            answered = false;
        }
    });
    MessageBox(QStringLiteral("Kestrow"), QStringLiteral("終了しました")).run();
    QVERIFY(answered);
}

void DialogsTest::message_box_is_centred_plain_and_shows_the_arrow() {
    // A wait cursor is set first, as during a long task, to see that the box shows an arrow over
    // it and gives it back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString caption;
    int labels = -1;
    QStringList buttons;
    bool modal_to_program = false;
    // A start value far off centre: if the callback never ran, the centring check would fail and
    // not pass on zeros.
    QPoint centre_offset(999, 999);
    Qt::CursorShape cursor_while_shown = Qt::BitmapCursor;
    answer_next_modal([&](QWidget* box) {
        caption = box->windowTitle();
        labels = static_cast<int>(box->findChildren<QLabel*>().size());
        for (const QPushButton* button : box->findChildren<QPushButton*>())
            buttons << button->text();
        modal_to_program = box->windowModality() == Qt::ApplicationModal;
        centre_offset = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        cursor_while_shown = override_shape();
        box->close();
    });
    MessageBox(QStringLiteral("Kestrow"), QStringLiteral("検査を中断しました")).run();
    // Read before the test's own wait cursor is removed. That removal comes before the checks,
    // since a failing check returns at once and would leave the cursor to later tests.
    const Qt::CursorShape cursor_after = override_shape();
    QApplication::restoreOverrideCursor();

    QCOMPARE(caption, QStringLiteral("Kestrow"));
    QCOMPARE(labels, 1);  // the text, and no icon
    QCOMPARE(buttons, QStringList{"OK"});
    QVERIFY(modal_to_program);
    QVERIFY2(
        qAbs(centre_offset.x()) <= 1 && qAbs(centre_offset.y()) <= 1,
        qPrintable(
            QStringLiteral("off centre by %1,%2").arg(centre_offset.x()).arg(centre_offset.y())));
    QCOMPARE(cursor_while_shown, Qt::ArrowCursor);
    QCOMPARE(cursor_after, Qt::WaitCursor);
}

void DialogsTest::message_box_wraps_at_half_the_screen_width() {
    // 9 characters repeated 40 times make 360, meant to be far too wide for one line of half a
    // screen.
    const QString long_text = QString(QStringLiteral("検査を中断しました")).repeated(40);
    int label_width = 0;
    int label_height = 0;
    int one_line = 0;
    int half_screen = 0;
    answer_next_modal([&](QWidget* box) {
        const QLabel* text = box->findChild<QLabel*>();
        label_width = text->width();
        label_height = text->height();
        one_line = text->fontMetrics().height();
        half_screen = box->screen()->availableGeometry().width() / 2;
        box->close();
    });
    MessageBox(QStringLiteral("Kestrow"), long_text).run();
    QVERIFY(label_width > 0);
    QVERIFY2(label_width <= half_screen, qPrintable(QString::number(label_width)));
    // Two lines of height show that the text was wrapped, not merely cut off at the allowed width.
    QVERIFY(label_height >= 2 * one_line);
}

void DialogsTest::error_box_has_stop_icon_and_one_ok() {
    QtDialogs dialogs(QStringLiteral("Kestrow"));
    // The start values differ from what is expected, so a box that never appeared cannot pass.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    qsizetype buttons = 0;
    answer_next_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        icon = box->icon();
        caption = box->windowTitle();
        text = box->text();
        buttons = box->buttons().size();
        QTest::keyClick(box, Qt::Key_Return);
    });
    dialogs.show_error(QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(caption, QStringLiteral("Kestrow"));
    QCOMPARE(text, QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ."));
    QCOMPARE(buttons, 1);
}

void DialogsTest::folder_chooser_returns_the_chosen_folder_and_keeps_the_current_folder() {
    // Two separate folders, so that the folder chosen cannot be mistaken for the one the dialog
    // opened at.
    QTemporaryDir start_dir;
    QTemporaryDir chosen_dir;
    QVERIFY(start_dir.isValid() && chosen_dir.isValid());
    const QString current_before = QDir::currentPath();
    QtDialogs dialogs(QStringLiteral("Kestrow"));
    QString caption;
    QString opened_at;
    // Starts as true so that the check passes only if the callback really looked.
    bool offers_new_folder = true;
    answer_next_modal([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        QVERIFY(chooser);
        caption = chooser->windowTitle();
        // "newFolderButton" is the object name inside Qt's own file dialog, so this relies on that
        // dialog and not the system's being shown. A missing button and a disabled one both count
        // as not offered.
        const auto* new_folder = chooser->findChild<QWidget*>(QStringLiteral("newFolderButton"));
        offers_new_folder = new_folder != nullptr && new_folder->isEnabled();
        opened_at = chooser->directory().absolutePath();
        chooser->setDirectory(chosen_dir.path());
        static_cast<QDialog*>(chooser)->accept();  // public in QDialog
    });
    const std::optional<QString> chosen =
        dialogs.choose_directory(nullptr, QStringLiteral("ﾃﾞｨﾚｸﾄﾘの選択"), start_dir.path());
    QCOMPARE(caption, QStringLiteral("ﾃﾞｨﾚｸﾄﾘの選択"));
    QVERIFY(!offers_new_folder);
    QCOMPARE(opened_at, QDir(start_dir.path()).absolutePath());
    QVERIFY(chosen.has_value());
    // Canonical paths resolve links, so a temporary folder reached through a link still compares
    // equal.
    QCOMPARE(QDir(*chosen).canonicalPath(), QDir(chosen_dir.path()).canonicalPath());
    // The current folder belongs to the whole process; browsing must not move it, or relative
    // paths elsewhere would change meaning.
    QCOMPARE(QDir::currentPath(), current_before);
}

void DialogsTest::save_dialog_offers_the_name_adds_the_suffix_and_never_asks() {
    QTemporaryDir dir;
    // Makes "mine.bat" exist, so that accepting "mine" would raise an overwrite question if the
    // dialog asked one. Only one modal answer is registered for this call.
    QFile existing(dir.filePath(QStringLiteral("mine.bat")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QtDialogs dialogs(QStringLiteral("Kestrow"));
    const SaveFileRequest request{
        dir.filePath(QStringLiteral("LhaDel.bat")),
        {QStringLiteral("Batch Files (*.Bat)"), QStringLiteral("All Files (*)")},
        QStringLiteral("bat")};
    QString offered;
    QStringList filters;
    answer_next_modal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        offered = dialog->selectedFiles().value(0);
        filters = dialog->nameFilters();
        dialog->selectFile(QStringLiteral("mine"));  // typed without extension; the file exists
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<QString> chosen = dialogs.choose_save_file(nullptr, request);
    // The name is offered with its full path, just as the request gave it.
    QCOMPARE(offered, request.file_name);
    QCOMPARE(filters, request.filters);
    QCOMPARE(chosen, std::optional<QString>(dir.filePath(QStringLiteral("mine.bat"))));

    // The same request once more, now cancelled: the result is empty and does not fall back to the
    // offered name.
    answer_next_modal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QCOMPARE(dialogs.choose_save_file(nullptr, request), std::nullopt);
}

// Cancelling must be told apart from choosing the start folder, so the result is empty and not the
// path passed in.
void DialogsTest::folder_chooser_cancel_returns_nothing() {
    QtDialogs dialogs(QStringLiteral("Kestrow"));
    answer_next_modal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QCOMPARE(dialogs.choose_directory(nullptr, QStringLiteral("ﾃﾞｨﾚｸﾄﾘの選択"), QDir::tempPath()),
             std::nullopt);
}

}  // namespace kestrow::ui::test
