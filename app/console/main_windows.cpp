// kestrow-check on Windows: the arguments come as UTF-16 and are held in UTF-8,
// like every path inside the program.
#include <windows.h>

#include <iostream>
#include <vector>

#include "app/console/console_output_windows.h"
#include "app/console/console_run.h"
#include "app/console/stop_signals.h"
#include "engine/checker.h"
#include "engine/lha_archive_check.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "platform/wide_text.h"

namespace {

// Standard output or error: through the console's wide output when it is a
// console, else the program's bytes as they are.
class OutputStream {
public:
    OutputStream(DWORD which, std::ostream& redirected)
        : handle_(GetStdHandle(which)), console_(handle_), stream_(&console_) {
        if (!kestrow::console::is_console(handle_)) stream_.rdbuf(redirected.rdbuf());
    }
    std::ostream& stream() { return stream_; }
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
    kestrow::console::ConsoleOutput console_;
    std::ostream stream_;
};

// The progress line needs a console that takes the terminal's escape codes.
bool shows_progress(HANDLE error) {
    DWORD mode = 0;
    return GetConsoleMode(error, &mode) &&
           SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    OutputStream out(STD_OUTPUT_HANDLE, std::cout);
    OutputStream err(STD_ERROR_HANDLE, std::cerr);
    // Messages in the user's language; English where none is set.
    kestrow::i18n::use_language(kestrow::i18n::user_language(kestrow::i18n::Unset::English));

    kestrow::console::Terminal terminal;
    terminal.progress = shows_progress(err.handle());
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (terminal.progress && GetConsoleScreenBufferInfo(err.handle(), &screen)) {
        terminal.width = static_cast<std::size_t>(screen.srWindow.Right - screen.srWindow.Left + 1);
    }

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(kestrow::platform::narrow(argv[i]));

    static kestrow::console::StopRequest stop;
    kestrow::console::install_stop_signals(stop);

    kestrow::engine::LhaArchiveCheck archive_check;
    const int status =
        kestrow::console::run_console(args, archive_check, out.stream(), err.stream(), terminal,
                                      kestrow::engine::default_workers(), &stop);
    out.stream().flush();
    err.stream().flush();
    return status;
}
