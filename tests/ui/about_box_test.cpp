/*
 * Opens the about box through the menu action of a real main window and checks its layout, its
 * version line and the ways it closes. The action returns only once the modal box is closed, so
 * open_about() registers its callback first; the callback notes what the box shows and closes it
 * while the action is still running. The tests then check the notes and the box after it has
 * closed.
 */
#include "tests/ui/about_box_test.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "tests/ui/fake_dialogs.h"
#include "tests/ui/modal_answer.h"
#include "tests/ui/scripted_archive_check.h"
#include "ui/kw_abrt.h"
#include "ui/kw_main.h"

namespace kestrow::ui::test {
namespace {

// The main window with its about box, as the program entry sets them up.
struct Program {
    // The order of these members matters: Form1 takes archive_check and frmAbort takes the address
    // of Form1, so each is built after what it uses and destroyed before it.
    ScriptedArchiveCheck archive_check;
    TForm1 Form1{fake_dialogs(), archive_check};
    TfrmAbort frmAbort{&Form1};

    Program() { Form1.set_about_box(frmAbort); }

    template <class T>
    T* in_box(const char* name) {
        // Looks the control up by object name and type. A missing one ends the whole test program,
        // since callers use the pointer unchecked and QVERIFY, which returns without a value,
        // cannot be used here.
        T* widget = frmAbort.findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr) qFatal("no control %s in the about box", name);
        return widget;
    }
    void about() { Form1.findChild<QAction*>(QStringLiteral("About1"))->trigger(); }
};

// The defaults describe a box that never appeared, so a callback that does not run makes the
// checks on `shown` and `modal` fail.
struct Seen {
    bool shown = false;
    bool modal = false;
    QString version;
    QPoint centre_offset;
};

// Runs Help > About..., notes what the box shows, then closes it with `close`.
Seen open_about(Program& program, const std::function<void(QWidget*)>& close) {
    Seen seen;
    // Capturing by reference is sound because the callback runs inside program.about() below,
    // while `seen` and `close` still exist.
    answer_next_modal([&](QWidget* box) {
        seen.shown = box == &program.frmAbort;
        seen.modal = QApplication::activeModalWidget() == box;
        seen.version = program.in_box<QLabel>("lblVersion")->text();
        seen.centre_offset =
            box->frameGeometry().center() - box->screen()->availableGeometry().center();
        close(box);
        if (box->isVisible()) box->close();  // so that a failing close does not hang the test
    });
    program.about();
    return seen;
}

}  // namespace

void AboutBoxTest::init() {
    // The fake is one object shared by the tests; what an earlier test recorded must not leak into
    // the next.
    fake_dialogs().reset();
}

void AboutBoxTest::box_has_its_caption_border_size_and_controls() {
    Program program;
    TfrmAbort& box = program.frmAbort;
    QVERIFY(!box.isVisible());  // created hidden
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    // Equal minimum and maximum sizes are what keep the user from resizing the box.
    QCOMPARE(box.minimumSize(), QSize(325, 182));
    QCOMPARE(box.maximumSize(), QSize(325, 182));
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    auto* ok = program.in_box<QPushButton>("BitBtn1");
    QCOMPARE(ok->geometry(), QRect(124, 148, 75, 25));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QVERIFY(!ok->icon().isNull());

    auto* panel = program.in_box<QFrame>("Panel1");
    // The panel leaves the same margin on both sides of the 325 pixel box: 8 + 309 + 8.
    QCOMPARE(panel->geometry(), QRect(8, 8, 309, 129));
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);

    // `place` is relative to the label's parent, so it means something only once the parent is
    // known to be the panel; the loop checks that first.
    struct LabelPlace {
        const char* name;
        QPoint place;
        int pixel_height;
        bool bold;
        QColor colour;
    };
    const QColor purple(0x80, 0x00, 0x80);
    const LabelPlace labels[] = {
        {"Label1", {8, 8}, 21, true, purple},        {"lblVersion", {32, 36}, 15, false, Qt::black},
        {"Label2", {8, 72}, 13, false, Qt::black},   {"Label3", {20, 92}, 13, false, Qt::black},
        {"Label4", {20, 108}, 13, false, Qt::black},
    };
    for (const LabelPlace& expected : labels) {
        auto* label = program.in_box<QLabel>(expected.name);
        QVERIFY2(label->parentWidget() == panel, expected.name);
        QCOMPARE(label->pos(), expected.place);
        QCOMPARE(label->font().pixelSize(), expected.pixel_height);
        QCOMPARE(label->font().bold(), expected.bold);
        // Checks the family asked for, not the one the system found, so it holds on machines
        // without this font. value(0) gives an empty string, not a crash, if no family is set.
        QCOMPARE(label->font().families().value(0), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(label->palette().color(QPalette::WindowText), expected.colour);
        QVERIFY2(!label->text().isEmpty(), expected.name);
        // Every line fits into the panel.
        QVERIFY2(label->geometry().right() < panel->width(), expected.name);
    }
    QCOMPARE(program.in_box<QLabel>("Label1")->text(), QStringLiteral("Brannock"));
    // Until Help > About... runs, the label shows its own object name; the version is filled in on
    // opening.
    QCOMPARE(program.in_box<QLabel>("lblVersion")->text(), QStringLiteral("lblVersion"));
}

void AboutBoxTest::about_shows_the_version_line_every_time() {
    Program program;
    auto* version = program.in_box<QLabel>("lblVersion");
    const auto press_ok = [&](QWidget*) {
        QTest::mouseClick(program.in_box<QPushButton>("BitBtn1"), Qt::LeftButton);
    };
    for (int round = 0; round < 3; ++round) {
        // The same box is opened three times. Spoiling the text before the second and third rounds
        // shows that each opening writes the version anew, not just the first.
        if (round > 0) version->setText(QStringLiteral("changed meanwhile"));
        const Seen seen = open_about(program, press_ok);
        QVERIFY(seen.shown);
        QVERIFY(seen.modal);
        QCOMPARE(seen.version, QStringLiteral("Version 1.00"));
        // The distance is the sum of both axes. The small allowance covers centres rounded to
        // whole pixels.
        QVERIFY2(seen.centre_offset.manhattanLength() <= 2, "the box is not centred on the screen");
        QVERIFY(!program.frmAbort.isVisible());
    }
}

void AboutBoxTest::box_closes_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("BitBtn1") << "BitBtn1" << int(QDialog::Accepted);
    // Qt tells the two keys apart: Key_Enter is the one on the keypad, Key_Return the main one.
    // Both must press the default button.
    QTest::newRow("Enter") << "Enter" << int(QDialog::Accepted);
    QTest::newRow("Return") << "Return" << int(QDialog::Accepted);
    QTest::newRow("close box") << "close box" << int(QDialog::Rejected);
}

void AboutBoxTest::box_closes() {
    QFETCH(QString, how);
    QFETCH(int, result);
    Program program;
    bool closed_by_it = false;
    open_about(program, [&](QWidget* box) {
        // Keys go to the widget that has the focus, as they would from a keyboard, or to the box
        // if none has it.
        QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
        if (how == "BitBtn1") {
            QTest::mouseClick(program.in_box<QPushButton>("BitBtn1"), Qt::LeftButton);
        } else if (how == "Enter") {
            QTest::keyClick(focus, Qt::Key_Enter);
        } else if (how == "Return") {
            QTest::keyClick(focus, Qt::Key_Return);
        } else {
            box->close();
        }
        // Noted before open_about() falls back to closing the box itself, which would otherwise
        // hide that `how` did not work.
        closed_by_it = !box->isVisible();
    });
    QVERIFY(closed_by_it);
    QCOMPARE(program.frmAbort.result(), result);
}

}  // namespace kestrow::ui::test
