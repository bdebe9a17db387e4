// The window program on Windows: the application object's work (common
// controls, COM for the folder chooser), the main window, the message loop.
// The command line is split as the program has always split it, from the one
// text the system hands over.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include "engine/checker.h"
#include "engine/command_line.h"
#include "engine/lha_archive_check.h"
#include "engine/open_file_limit.h"
#include "platform/wide_text.h"
#include "ui_win32/error_box.h"
#include "ui_win32/kw_main.h"
#include "ui_win32/message_pump.h"
#include "ui_win32/program_file.h"
#include "ui_win32/win32_form_dialogs.h"
#include "ui_win32/window_language.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int show) {
    using namespace kestrow;
    const INITCOMMONCONTROLSEX controls{
        sizeof(INITCOMMONCONTROLSEX),
        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    OleInitialize(nullptr);
    engine::raise_open_file_limit();
    ui_win32::use_window_language();

    const std::string executable = ui_win32::executable_path();
    const std::wstring title = ui_win32::application_title(platform::widen(executable));
    ui_win32::SystemErrorBox errors(title);
    int exit_code = 0;
    try {
        ui_win32::Win32FormDialogs dialogs(title);
        engine::LhaArchiveCheck archive_check;
        const engine::CommandLine command_line(platform::narrow(GetCommandLineW()));
        ui_win32::TForm1 Form1({dialogs, errors, archive_check, executable,
                                engine::default_workers(), [] { PostQuitMessage(0); }});
        dialogs.set_owner(Form1.handle());
        Form1.FormCreate(command_line.arguments());
        ShowWindow(Form1.handle(), show);
        UpdateWindow(Form1.handle());
        // Asked for, so that a folder named on the command line is checked at
        // once also where nothing else activates new windows.
        SetForegroundWindow(Form1.handle());
        exit_code = ui_win32::run_message_loop();
    } catch (...) {
        ui_win32::show_error(errors, std::current_exception());
        exit_code = 1;
    }
    OleUninitialize();
    return exit_code;
}
