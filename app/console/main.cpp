// kestrow-check: checks LHA archives from the command line.
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <iostream>
#include <thread>

#include "console_run.h"
#include "engine/lha_archive_test.h"

int main(int argc, char** argv) {
    // Paths are bytes in the locale's character set; the text rules follow it.
    std::setlocale(LC_CTYPE, "");

    kestrow::console::Terminal terminal;
    terminal.progress = isatty(STDERR_FILENO) == 1;
    winsize size{};
    if (terminal.progress && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        terminal.width = size.ws_col;
    }

    kestrow::engine::LhaArchiveTest archive_test;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kestrow::console::run_console(args, archive_test, std::cout, std::cerr, terminal,
                                         std::thread::hardware_concurrency());
}
