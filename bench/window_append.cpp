// What the window costs per appended line, and its memory at 1,000,000 lines.
//
// Makes (once) a tree of 100,000 empty .lzh files, then checks it ten times:
//   1. with the bare engine (result lists, no window),
//   2. through the main window (offscreen, shown, every list view live),
// both with a fake archive test that reads nothing, so that only the lists and
// the window are measured. Then it checks the tree once through the window
// with the archive check library, and, when its path is given, once with the
// console checker (-j1), both with real archive checks.
//
// Usage: window_append [TREE_FOLDER [KESTROW_CHECK]]   (default /tmp/kestrow-window-bench)
#include <malloc.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/checker.h"
#include "engine/host_text_rules.h"
#include "engine/lha_archive_check.h"
#include "engine/result_lists.h"
#include "ui/application.h"
#include "ui/kw_main.h"

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;
constexpr int kRuns = 10;

// Every other archive is damaged; nothing is read.
class InstantArchiveTest : public kestrow::engine::ArchiveCheck {
public:
    kestrow::engine::ArchiveAnswer test(const std::string& path,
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

// Answers nothing: the window's checks run with the window as Sender, so no box opens.
class NoDialogs : public kestrow::ui::Dialogs {
public:
    void show_message(const QString&) override {}
    void show_error(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    std::optional<QString> choose_directory(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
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

// Heap bytes in use (freed memory that the heap keeps does not count).
long heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

struct Result {
    double seconds = 0;
    long heap_growth = 0;
    std::size_t lines = 0;
};

Result bare_engine(const std::string& root) {
    InstantArchiveTest archive_check;
    Settings settings;
    kestrow::engine::ResultLists lists;
    kestrow::engine::Checker checker(lists, archive_check, settings,
                                     kestrow::engine::host_text_rules());
    const long before = heap_in_use();
    QElapsedTimer clock;
    clock.start();
    for (int run = 0; run < kRuns; ++run)
        checker.SearchDir(root);
    return {clock.nsecsElapsed() / 1e9, heap_in_use() - before,
            lists.size(kestrow::engine::ListId::All)};
}

Result window(const std::string& root, kestrow::engine::ArchiveCheck& archive_check, int runs,
              qint64& longest_gap_ms) {
    NoDialogs dialogs;
    kestrow::ui::TForm1 form(dialogs, archive_check);
    form.show();
    QCoreApplication::processEvents();
    form.findChild<QLineEdit*>(QStringLiteral("edtDir"))->setText(QString::fromStdString(root));

    // A timer that wants to run every 5 ms shows how long the window went
    // without handling its events.
    QElapsedTimer since_tick;
    longest_gap_ms = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest_gap_ms = std::max(longest_gap_ms, since_tick.elapsed());
        since_tick.restart();
    });
    const long before = heap_in_use();
    QElapsedTimer clock;
    clock.start();
    for (int run = 0; run < runs; ++run) {
        ticker.start(5);
        since_tick.start();
        form.btnStartClick(&form);
        ticker.stop();
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    QCoreApplication::processEvents();
    const auto* all = form.findChild<QAbstractItemView*>(QStringLiteral("lbList1"));
    return {seconds, heap_in_use() - before, static_cast<std::size_t>(all->model()->rowCount())};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    NoDialogs dialogs;
    kestrow::ui::Application app(argc, argv, dialogs);
    const std::string root = argc > 1 ? argv[1] : "/tmp/kestrow-window-bench";
    make_tree(root);

    InstantArchiveTest instant;
    bare_engine(root);  // warms the file system's caches
    const Result engine = bare_engine(root);
    qint64 longest_gap_ms = 0;
    const Result shown = window(root, instant, kRuns, longest_gap_ms);
    kestrow::engine::LhaArchiveCheck library;
    qint64 longest_gap_real_ms = 0;
    const Result real = window(root, library, 1, longest_gap_real_ms);

    std::printf("%-36s %10s %10s %12s %16s\n", "", "ALL lines", "seconds", "us per line",
                "heap B/ALL line");
    auto row = [](const char* name, const Result& r) {
        std::printf("%-36s %10zu %10.2f %12.3f %16.0f\n", name, r.lines, r.seconds,
                    r.seconds * 1e6 / static_cast<double>(r.lines),
                    static_cast<double>(r.heap_growth) / static_cast<double>(r.lines));
    };
    row("engine alone (fake archive test)", engine);
    row("window (fake archive test)", shown);
    row("window (archive check library)", real);
    std::printf(
        "window's own cost: %.3f us per ALL line; longest time without event "
        "handling: %lld ms (fake), %lld ms (library)\n",
        (shown.seconds - engine.seconds) * 1e6 / static_cast<double>(shown.lines),
        static_cast<long long>(longest_gap_ms), static_cast<long long>(longest_gap_real_ms));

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
