// kestrow-check: checks LHA archives from the command line.
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <iostream>

#include "app/console/console_run.h"
#include "app/console/stop_signals.h"
#include "engine/checker.h"
#include "engine/lha_archive_check.h"
#include "engine/open_file_limit.h"
#include "i18n/language.h"
#include "i18n/text.h"

int main(int argc, char** argv) {
    // Paths are bytes in the locale's character set; the text rules follow it.
    std::setlocale(LC_CTYPE, "");
    kestrow::engine::raise_open_file_limit();
    // Messages in the user's language; English where none is set.
    kestrow::i18n::use_language(kestrow::i18n::user_language(kestrow::i18n::Unset::English));

    kestrow::console::Terminal terminal;
    terminal.progress = isatty(STDERR_FILENO) == 1;
    winsize size{};
    if (terminal.progress && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        terminal.width = size.ws_col;
    }

    static kestrow::console::StopRequest stop;
    kestrow::console::install_stop_signals(stop);

    kestrow::engine::LhaArchiveCheck archive_check;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kestrow::console::run_console(args, archive_check, std::cout, std::cerr, terminal,
                                         kestrow::engine::default_workers(), &stop);
}
