// Runs the window tests under the program's own application object, so that
// its application-wide error handler is the one the tests see.
#include <QTest>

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

int main(int argc, char** argv) {
    using namespace kestrow::ui;
    Application app(argc, argv, test::fake_dialogs());
    int failures = 0;
    {
        test::DialogsTest dialogs;
        failures += QTest::qExec(&dialogs, argc, argv);
    }
    {
        test::KwMainTest window;
        failures += QTest::qExec(&window, argc, argv);
    }
    {
        test::AboutBoxTest about;
        failures += QTest::qExec(&about, argc, argv);
    }
    {
        test::HelpTest help;
        failures += QTest::qExec(&help, argc, argv);
    }
    {
        test::ListOutputTest output;
        failures += QTest::qExec(&output, argc, argv);
    }
    {
        test::FileNamesTest names;
        failures += QTest::qExec(&names, argc, argv);
    }
    {
        test::StartUpTest start_up;
        failures += QTest::qExec(&start_up, argc, argv);
    }
    {
        test::RealCheckTest real;
        failures += QTest::qExec(&real, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
