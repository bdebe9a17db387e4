// What kestrow-check prints: one line per checked path, a progress line and a summary.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "engine/result_sink.h"

namespace kestrow::console {

struct Counts {
    std::size_t ok = 0;
    std::size_t ng = 0;
    std::size_t not_found = 0;
    std::size_t checked() const { return ok + ng; }
};

// Receives the result lines and prints "PATH: OK", "PATH: NG (reason)" and
// "PATH: Not Found". A named path that was not there is the ALL line that no
// OK or NG line follows; it is printed once the next path starts or at finish().
class ConsoleReport final : public engine::ResultSink {
public:
    // `progress`, when given, gets a progress line that each result line
    // replaces; `width` is the terminal's width in columns.
    ConsoleReport(std::ostream& out, bool quiet, std::ostream* progress = nullptr,
                  std::size_t width = 80);

    void append(engine::ListId list, std::string line, std::string reason = {}) override;

    // Redraws the progress line (if there is one).
    void show_progress();

    // Prints what is still pending and flushes; throws when the output cannot be written.
    void finish();

    const Counts& counts() const { return counts_; }

    // "12 checked: 9 OK, 3 NG, 1 not found (0.42 s)"
    std::string summary(double seconds) const;

private:
    void print(const std::string& text);
    void print_pending_not_found();
    void erase_progress();
    void check_written() const;

    std::ostream& out_;
    bool quiet_;
    std::ostream* progress_;
    std::size_t width_;
    bool progress_shown_ = false;
    bool pending_ = false;  // last ALL line still waits for OK or NG
    std::string last_all_;
    Counts counts_;
};

}  // namespace kestrow::console
