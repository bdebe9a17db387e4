// kestrow-check from its arguments to its exit status.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "app/console/stop_request.h"
#include "engine/archive_check.h"

namespace kestrow::console {

struct Terminal {
    bool progress = false;   // standard error is a terminal: show a progress line
    std::size_t width = 80;  // its width in columns
};

// The exit status of a check stopped by a stop request (as a shell reports
// a program ended by Ctrl-C).
inline constexpr int kInterruptedStatus = 130;

// Runs the console checker on `args` (without the program name), testing
// archives through `archive_check`. Returns 0 when everything checked is sound,
// 1 when something is NG, not found or could not be read, 2 for bad usage or an
// error of its own, kInterruptedStatus when `stop` was requested during the
// check: the archives being checked are then given up, and the results told
// so far are printed and saved.
int run_console(const std::vector<std::string>& args, engine::ArchiveCheck& archive_check,
                std::ostream& out, std::ostream& err, Terminal terminal = {},
                unsigned default_jobs = 1, const StopRequest* stop = nullptr);

}  // namespace kestrow::console
