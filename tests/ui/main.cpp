// Runs the window tests under the program's own application object, so that
// its application-wide error handler is the one the tests see.
#include <QTest>

#include "i18n/text.h"
#include "tests/ui/about_box_test.h"
#include "tests/ui/dialogs_test.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/file_names_test.h"
#include "tests/ui/help_test.h"
#include "tests/ui/kw_main_test.h"
#include "tests/ui/list_output_test.h"
#include "tests/ui/real_check_test.h"
#include "tests/ui/start_up_test.h"
#include "ui/application.h"

namespace kestrow::ui::test {

FakeDialogs& fake_dialogs() {
    static FakeDialogs dialogs;
    return dialogs;
}

}  // namespace kestrow::ui::test

namespace {

template <class Test>
int run(int argc, char** argv) {
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrow::ui;
    Application app(argc, argv, test::fake_dialogs());
    // The specified window's texts: its Japanese ones.
    kestrow::i18n::use_language("ja");
    int failures = 0;
    failures += run<test::DialogsTest>(argc, argv);
    failures += run<test::KwMainTest>(argc, argv);
    failures += run<test::AboutBoxTest>(argc, argv);
    failures += run<test::HelpTest>(argc, argv);
    failures += run<test::ListOutputTest>(argc, argv);
    failures += run<test::FileNamesTest>(argc, argv);
    failures += run<test::StartUpTest>(argc, argv);
    failures += run<test::RealCheckTest>(argc, argv);
    return failures == 0 ? 0 : 1;
}
