// What kestrow-check prints: one line per checked path, a progress line and a summary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/console/list_progress.h"
#include "engine/check_events.h"
#include "engine/text_rules.h"

namespace kestrow::console {

inline constexpr const char* kProgram = "kestrow-check";

struct Counts {
    std::size_t ok = 0;
    std::size_t ng = 0;
    std::size_t not_found = 0;
    std::size_t unreadable_folders = 0;   // not listed, or not wholly
    std::size_t unreadable_archives = 0;  // not opened: no verdict
    std::size_t recalled = 0;             // of ok and ng: verdicts taken from a journal
    std::uint64_t bytes = 0;              // the sizes of the archives checked (when known)
    std::size_t checked() const { return ok + ng; }
    std::size_t unreadable() const { return unreadable_folders + unreadable_archives; }
};

// Prints "PATH: OK", "PATH: NG (reason)" and "PATH: Not Found" on `out` (or
// with `json` one JSON line per path, see result_record.h), and
// "kestrow-check: 'PATH': reason" on `err` for a path that could not be read.
class ConsoleReport final : public engine::ResultEvents {
public:
    // `progress`, when given, gets a progress line that each result line
    // replaces; `width` is the terminal's width in columns.
    ConsoleReport(std::ostream& out, std::ostream& err, bool quiet, bool json = false,
                  std::ostream* progress = nullptr, std::size_t width = 80);

    void result(const engine::CheckResult& result) override;

    // Says on `err` that no file in `folder` passed `mask`'s filter, and how
    // the mask is read.
    void no_file_matched(const std::string& folder, const std::string& mask,
                         const engine::TextRules& rules);

    // Redraws the progress line (if there is one), within the terminal's
    // width: the archives checked, files and bytes checked per second over
    // the `seconds` since the start, how far a --files-from `list` has come
    // (see list_progress_text) when it has entries, and the newest path.
    void show_progress(double seconds, const ListProgress& list = {});

    // Puts out the results told so far (for a reader waiting for them);
    // throws when the output cannot be written.
    void flush();

    // Erases the progress line, prints the closing summary line of the JSON
    // output and flushes; throws when the output cannot be written.
    void finish(double seconds, bool interrupted);

    const Counts& counts() const { return counts_; }

    // "12 checked: 9 OK, 3 NG, 1 not found (0.42 s)", with the folders and
    // archives that could not be read when there are any, and "interrupted: "
    // before it when the check was stopped.
    std::string summary(double seconds, bool interrupted = false) const;

private:
    void count(const engine::CheckResult& result);
    void print(const std::string& path, const std::string& text);
    // "kestrow-check: 'PATH': text" on standard error.
    void note(const std::string& path, const std::string& text);
    void erase_progress();
    void check_written() const;

    std::ostream& out_;
    std::ostream& err_;
    bool quiet_;
    bool json_;
    std::ostream* progress_;
    std::size_t width_;
    bool progress_shown_ = false;
    std::string last_path_;
    std::string line_;  // the result line being put together
    Counts counts_;
};

}  // namespace kestrow::console
