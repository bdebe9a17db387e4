// Starts the window as the program does, in the language the environment asks
// for, and reads its texts: window_language_test ja|en (the texts expected).
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstring>

#include "tests/ui/test_window.h"
#include "ui/application.h"
#include "ui/window_language.h"

namespace kestrow::ui::test {

// Built on the first call and then shared, so main reads the very messages and captions that the
// window recorded.
FakeDialogs& fake_dialogs() {
    static FakeDialogs dialogs;
    return dialogs;
}

}  // namespace kestrow::ui::test

namespace {

struct Texts {
    QString start;
    QString stop_message;  // after a whole check
    QString chooser;
    QString qt_cancel;  // Qt's own
};

// Values follow the field order of Texts; a new field needs its text in both tables.
const Texts kJapanese = {QStringLiteral("検査開始"), QStringLiteral("終了しました"),
                         QStringLiteral("ﾃﾞｨﾚｸﾄﾘの選択"), QStringLiteral("キャンセル")};
const Texts kEnglish = {QStringLiteral("Start"), QStringLiteral("The check has finished"),
                        QStringLiteral("Choose a Folder"), QStringLiteral("Cancel")};

int failures = 0;

// Reports a mismatch and carries on, so one run shows every wrong text.
void expect(const char* what, const QString& shown, const QString& expected) {
    if (shown == expected) return;
    std::fprintf(stderr, "FAIL: %s is \"%s\", expected \"%s\"\n", what, qUtf8Printable(shown),
                 qUtf8Printable(expected));
    ++failures;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrow::ui;
    // The count is tested first, so argv[1] is read only when it exists. Wrong usage returns 2,
    // apart from the 1 of a failed comparison.
    if (argc != 2 || (std::strcmp(argv[1], "ja") != 0 && std::strcmp(argv[1], "en") != 0)) {
        std::fprintf(stderr, "usage: window_language_test ja|en\n");
        return 2;
    }
    // The argument picks only the expected texts; it does not set the language.
    const Texts& expected = std::strcmp(argv[1], "ja") == 0 ? kJapanese : kEnglish;
    Application app(argc, argv, test::fake_dialogs());
    // Comes before the window is built, so that its controls are created with the language already
    // chosen.
    use_window_language(app);

    test::Window w;
    expect("btnStart", w.btnStart()->text(), expected.start);
    // The settings, menus and list names the specified window shows in
    // English are the same in both.
    expect("File menu", w.menu("File1")->title(), QStringLiteral("&File"));
    expect("Make Del Bat", w.get<QToolButton>("sbDelBat")->text(), QStringLiteral("Make Del Bat"));

    // An empty folder is enough, as its check still ends with the message.
    QTemporaryDir empty;
    w.check(empty.path());
    const std::vector<QString>& messages = test::fake_dialogs().messages;
    // With no message recorded an empty text is compared, which fails normally where back() would
    // be undefined.
    expect("end message", messages.empty() ? QString() : messages.back(), expected.stop_message);

    QTest::mouseClick(w.get<QToolButton>("sbDirChoice"), Qt::LeftButton);
    const std::vector<QString>& captions = test::fake_dialogs().chooser_captions;
    expect("chooser caption", captions.empty() ? QString() : captions.back(), expected.chooser);

    // This text comes from Qt, so it shows whether Qt's own translation was loaded too.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    expect("Qt's Cancel button", buttons.button(QDialogButtonBox::Cancel)->text(),
           expected.qt_cancel);

    // The whole run counts as one test: two mismatches still print "0 passed, 1 failed".
    std::printf("%d passed, %d failed\n", failures == 0 ? 1 : 0, failures == 0 ? 0 : 1);
    return failures == 0 ? 0 : 1;
}
