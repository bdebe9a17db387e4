// The program entry: the application object, the main window, the message loop.
#include <QIcon>
#include <QString>
#include <string>
#include <vector>

#include "engine/lha_archive_check.h"
#include "engine/open_file_limit.h"
#include "ui/app_title.h"
#include "ui/application.h"
#include "ui/kw_abrt.h"
#include "ui/kw_main.h"
#include "ui/qt_dialogs.h"
#include "ui/window_language.h"

int main(int argc, char** argv) {
    using namespace kestrow;
    engine::raise_open_file_limit();
    const QString title = ui::application_title(QString::fromLocal8Bit(argv[0]));
    ui::QtDialogs dialogs(title);
    ui::Application app(argc, argv, dialogs);
    QApplication::setApplicationName(title);
    ui::use_window_language(app);

    engine::LhaArchiveCheck archive_check;
    // The arguments left after Qt took its own, as the bytes they are.
    ui::TForm1 Form1(dialogs, archive_check, std::vector<std::string>(argv + 1, argv + argc));
    ui::TfrmAbort frmAbort(&Form1);  // hidden until Help > About...
    Form1.set_about_box(frmAbort);
    // The installed menu entry, and its icon on the windows and the task bar.
    QApplication::setDesktopFileName(QStringLiteral("kestrow"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kestrow")));
    Form1.show();
    // Asked for, so that a folder named on the command line is checked at once
    // also where no window manager activates new windows.
    Form1.activateWindow();
    return QApplication::exec();
}
