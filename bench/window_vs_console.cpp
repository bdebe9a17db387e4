// The window against the console checker on the same folder of archives:
// the time of a whole check by the window (one worker, and one per
// processor) and by kestrow-check -j1 and with its default number of jobs.
// Each is run RUNS times, in turns; its best wall time is printed, and its
// best processor time (user + system, all threads), which a busy machine
// disturbs less.
//
// Usage: window_vs_console FOLDER KESTROW_CHECK [RUNS]   (bench/window-vs-console makes FOLDER)
#include <sys/resource.h>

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

struct Times {
    double wall = std::numeric_limits<double>::max();
    double processor = std::numeric_limits<double>::max();
    void keep_best(double wall_seconds, double processor_seconds) {
        wall = std::min(wall, wall_seconds);
        processor = std::min(processor, processor_seconds);
    }
};

// User + system seconds of this process (RUSAGE_SELF) or of its waited-for children.
double processor_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void time_window(Times& times, const std::string& folder, kestrow::engine::ArchiveCheck& check,
                 unsigned workers, std::size_t& lines, qint64& longest_gap_ms) {
    const double before = processor_seconds(RUSAGE_SELF);
    const auto run = kestrow::bench::time_window(folder, check, 1, workers);
    times.keep_best(run.seconds, processor_seconds(RUSAGE_SELF) - before);
    lines = run.lines;
    longest_gap_ms = std::max(longest_gap_ms, run.longest_gap_ms);
}

// kestrow-check on `folder` with `options` before it.
void time_console(Times& times, const QString& program, QStringList options,
                  const QString& folder) {
    options << folder;
    const double before = processor_seconds(RUSAGE_CHILDREN);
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
    times.keep_best(static_cast<double>(clock.nsecsElapsed()) / 1e9,
                    processor_seconds(RUSAGE_CHILDREN) - before);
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

    Times window_one, window_all, console_one, console_all;
    std::size_t lines = 0;
    qint64 longest_gap_ms = 0;
    const QString where = QString::fromLocal8Bit(folder.c_str());
    for (int run = 0; run < runs; ++run) {
        time_window(window_one, folder, library, 1, lines, longest_gap_ms);
        time_window(window_all, folder, library, processors, lines, longest_gap_ms);
        time_console(console_one, program, {"-j1"}, where);
        time_console(console_all, program, {}, where);
    }

    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("%zu archives, %u processors, load average %.1f, best of %d runs\n", lines,
                processors, load[0], runs);
    std::printf("%-28s %10s %16s\n", "", "wall s", "processor s");
    auto row = [](const std::string& name, const Times& t) {
        std::printf("%-28s %10.2f %16.2f\n", name.c_str(), t.wall, t.processor);
    };
    const std::string all_jobs = std::to_string(processors);
    row("window, 1 worker", window_one);
    row("window, " + all_jobs + " workers", window_all);
    row("kestrow-check -j1", console_one);
    row("kestrow-check (" + all_jobs + " jobs)", console_all);
    std::printf("window / console, wall: 1 job %.3f, %u jobs %.3f\n",
                window_one.wall / console_one.wall, processors, window_all.wall / console_all.wall);
    std::printf("window / console, processor: 1 job %.3f, %u jobs %.3f\n",
                window_one.processor / console_one.processor, processors,
                window_all.processor / console_all.processor);
    std::printf("window with %u workers against kestrow-check -j1: %.2fx faster (wall)\n",
                processors, console_one.wall / window_all.wall);
    std::printf("longest time the window handled no event: %lld ms\n",
                static_cast<long long>(longest_gap_ms));
    return 0;
}
