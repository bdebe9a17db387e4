// What the window costs per appended line, and its memory at 1,000,000 lines.
//
// Makes (once) a tree of 100,000 empty .lzh files, then checks it ten times:
//   1. with the bare engine (result lists, no window),
//   2. through the main window (offscreen, shown, every list view live),
// both with a fake archive check that reads nothing, so that only the lists and
// the window are measured. Then it checks the tree once through the window
// with the archive check library, and, when its path is given, once with the
// console checker (-j1), both with real archive checks.
//
// Usage: window_append [TREE_FOLDER [KESTROW_CHECK]]   (default /tmp/kestrow-window-bench)
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/window_timing.h"
#include "engine/checker.h"
#include "engine/host_text_rules.h"
#include "engine/lha_archive_check.h"
#include "engine/list_recorder.h"
#include "engine/result_lists.h"
#include "ui/application.h"

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;
constexpr int kRuns = 10;

// Every other archive is damaged; nothing is read.
class InstantArchiveCheck : public kestrow::engine::ArchiveCheck {
public:
    kestrow::engine::ArchiveAnswer check(const std::string& path,
                                         const kestrow::engine::ProgressHook&) override {
        const bool bad = path[path.size() - 5] % 2 != 0;  // the last digit before ".lzh"
        if (bad) return {0, "bad data in member \"a.txt\""};
        return {1, {}};
    }
};

class Settings : public kestrow::engine::CheckSettings {
public:
    std::string mask_text() const override { return "*.lzh"; }
    bool sub_dirs() const override { return true; }
    bool abort_requested() const override { return false; }
};

void make_tree(const std::filesystem::path& root) {
    if (std::filesystem::exists(root / "done")) return;
    std::printf("making %d files under %s ...\n", kFolders * kFilesPerFolder, root.c_str());
    for (int folder = 0; folder < kFolders; ++folder) {
        const auto dir = root / ("folder" + std::to_string(folder));
        std::filesystem::create_directories(dir);
        for (int file = 0; file < kFilesPerFolder; ++file)
            std::ofstream(dir / ("archive_" + std::to_string(file) + ".lzh"));
    }
    std::ofstream(root / "done");
}

using kestrow::bench::WindowRun;

WindowRun bare_engine(const std::string& root) {
    InstantArchiveCheck archive_check;
    Settings settings;
    kestrow::engine::ResultLists lists;
    kestrow::engine::ListRecorder recorder(lists);
    kestrow::engine::Checker checker(recorder, archive_check, settings,
                                     kestrow::engine::host_text_rules(),
                                     kestrow::engine::default_workers());
    const long before = kestrow::bench::heap_in_use();
    QElapsedTimer clock;
    clock.start();
    for (int run = 0; run < kRuns; ++run) {
        checker.SearchDir(root);
        checker.finish();
    }
    WindowRun result;
    result.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    result.heap_growth = kestrow::bench::heap_in_use() - before;
    result.lines = lists.size(kestrow::engine::ListId::All);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    kestrow::bench::NoDialogs dialogs;
    kestrow::ui::Application app(argc, argv, dialogs);
    const std::string root = argc > 1 ? argv[1] : "/tmp/kestrow-window-bench";
    make_tree(root);

    const unsigned workers = kestrow::engine::default_workers();
    InstantArchiveCheck instant;
    bare_engine(root);  // warms the file system's caches
    const WindowRun engine = bare_engine(root);
    const WindowRun shown = kestrow::bench::time_window(root, instant, kRuns, workers);
    kestrow::engine::LhaArchiveCheck library;
    const WindowRun real = kestrow::bench::time_window(root, library, 1, workers);

    std::printf("%-36s %10s %10s %12s %16s\n", "", "ALL lines", "seconds", "us per line",
                "heap B/ALL line");
    auto row = [](const char* name, const WindowRun& r) {
        std::printf("%-36s %10zu %10.2f %12.3f %16.0f\n", name, r.lines, r.seconds,
                    r.seconds * 1e6 / static_cast<double>(r.lines),
                    static_cast<double>(r.heap_growth) / static_cast<double>(r.lines));
    };
    row("engine alone (fake archive check)", engine);
    row("window (fake archive check)", shown);
    row("window (archive check library)", real);
    std::printf(
        "window's own cost: %.3f us per ALL line; longest time without event "
        "handling: %lld ms (fake), %lld ms (library)\n",
        (shown.seconds - engine.seconds) * 1e6 / static_cast<double>(shown.lines),
        static_cast<long long>(shown.longest_gap_ms), static_cast<long long>(real.longest_gap_ms));

    if (argc > 2) {
        QElapsedTimer clock;
        clock.start();
        QProcess console;
        console.setStandardOutputFile(QProcess::nullDevice());
        console.start(QString::fromLocal8Bit(argv[2]),
                      {QStringLiteral("-j"), QStringLiteral("1"), QString::fromStdString(root)});
        console.waitForFinished(-1);
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double lines = kFolders * kFilesPerFolder;
        std::printf("%-36s %10.0f %10.2f %12.3f\n", "console checker -j1 (library)", lines, seconds,
                    seconds * 1e6 / lines);
    }
    return 0;
}
