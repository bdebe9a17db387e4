// The main window checking a folder, timed from outside: shown offscreen,
// every list view live, started with the window itself as Sender so that no
// end message waits for a person.
#pragma once

#include <QtGlobal>
#include <cstddef>
#include <string>

#include "engine/archive_check.h"
#include "ui/dialogs.h"

namespace kestrow::bench {

// Answers nothing; an error is printed.
class NoDialogs : public ui::Dialogs {
public:
    void show_message(const QString&) override {}
    void show_error(const QString& text) override;
    std::optional<QString> choose_directory(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> choose_save_file(QWidget*, const ui::SaveFileRequest&) override {
        return std::nullopt;
    }
};

struct WindowRun {
    double seconds = 0;         // all runs together
    long heap_growth = 0;       // heap bytes in use after the runs, less before
    std::size_t lines = 0;      // lines in ALL at the end
    qint64 longest_gap_ms = 0;  // longest time the window handled no event
};

// Heap bytes in use (freed memory that the heap keeps does not count).
long heap_in_use();

// Checks `folder` `runs` times in one window with `workers` worker threads.
WindowRun time_window(const std::string& folder, engine::ArchiveCheck& archive_check, int runs,
                      unsigned workers);

}  // namespace kestrow::bench
