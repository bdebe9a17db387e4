// The window against the console checker on the same folder of archives:
// the time of a whole check by the window (one worker, and one per
// processor) and by kestrow-check -j1 and with its default number of jobs.
// Each is run RUNS times, in turns, and its best time is printed.
//
// Usage: window_vs_console FOLDER KESTROW_CHECK [RUNS]   (bench/window-vs-console makes FOLDER)
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "bench/window_timing.h"
#include "engine/checker.h"
#include "engine/lha_archive_check.h"
#include "ui/application.h"

namespace {

// Seconds kestrow-check takes on `folder` with `options` before it.
double time_console(const QString& program, QStringList options, const QString& folder) {
    options << folder;
    QElapsedTimer clock;
    clock.start();
    QProcess console;
    console.setStandardOutputFile(QProcess::nullDevice());
    console.setStandardErrorFile(QProcess::nullDevice());
    console.start(program, options);
    console.waitForFinished(-1);
    if (console.exitStatus() != QProcess::NormalExit || console.exitCode() == 2) {
        std::fprintf(stderr, "kestrow-check %s failed\n", qPrintable(options.join(' ')));
        std::exit(1);
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 3) {
        std::fprintf(stderr, "Usage: window_vs_console FOLDER KESTROW_CHECK [RUNS]\n");
        return 2;
    }
    kestrow::bench::NoDialogs dialogs;
    kestrow::ui::Application app(argc, argv, dialogs);
    const std::string folder = argv[1];
    const QString program = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const unsigned processors = kestrow::engine::default_workers();
    kestrow::engine::LhaArchiveCheck library;

    enum { kWindowOne, kWindowAll, kConsoleOne, kConsoleAll, kCount };
    double best[kCount];
    std::fill(std::begin(best), std::end(best), std::numeric_limits<double>::max());
    std::size_t lines = 0;
    qint64 longest_gap_ms = 0;
    const QString where = QString::fromLocal8Bit(folder.c_str());
    for (int run = 0; run < runs; ++run) {
        const auto one = kestrow::bench::time_window(folder, library, 1, 1);
        const auto all = kestrow::bench::time_window(folder, library, 1, processors);
        best[kWindowOne] = std::min(best[kWindowOne], one.seconds);
        best[kWindowAll] = std::min(best[kWindowAll], all.seconds);
        lines = all.lines;
        longest_gap_ms = std::max({longest_gap_ms, one.longest_gap_ms, all.longest_gap_ms});
        best[kConsoleOne] = std::min(best[kConsoleOne], time_console(program, {"-j1"}, where));
        best[kConsoleAll] = std::min(best[kConsoleAll], time_console(program, {}, where));
    }

    std::printf("%zu archives, %u processors, best of %d runs\n", lines, processors, runs);
    std::printf("  window, 1 worker           %8.2f s\n", best[kWindowOne]);
    std::printf("  window, %u workers          %8.2f s\n", processors, best[kWindowAll]);
    std::printf("  kestrow-check -j1          %8.2f s\n", best[kConsoleOne]);
    std::printf("  kestrow-check (%u jobs)     %8.2f s\n", processors, best[kConsoleAll]);
    std::printf("window / console, 1 job:   %.3f\n", best[kWindowOne] / best[kConsoleOne]);
    std::printf("window / console, %u jobs:  %.3f\n", processors,
                best[kWindowAll] / best[kConsoleAll]);
    std::printf("window %u workers against kestrow-check -j1: %.2fx faster\n", processors,
                best[kConsoleOne] / best[kWindowAll]);
    std::printf("longest time the window handled no event: %lld ms\n",
                static_cast<long long>(longest_gap_ms));
    return 0;
}
