// What the status bar says: while a check runs, the path being checked, the
// counts so far and the rate; when idle, the totals and a note.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "engine/result_lists.h"
#include "engine/text_rules.h"
#include "ui_core/form_controls.h"

namespace kestrow::ui_core {

// "ALL 3   OK 2   NG 1"
std::string count_text(const engine::ResultLists& lists);

// The totals, and `note` (the reason of the selected NG or ALL line, or what the
// last check could not do).
StatusText idle_status(const engine::ResultLists& lists, const std::string& note);

// What a check could not read, for the status bar after it; empty when it read everything.
std::string check_note(std::size_t unreadable_folders, std::size_t unopened_archives);

// After a whole check in which no file passed the mask (bytes): says so, with
// the extension the mask gave, since only the mask's last extension counts and
// wildcards in it are plain characters.
std::string no_file_matched_note(const std::string& mask, const engine::TextRules& rules);

// The status bar of a running check.
class CheckProgress {
public:
    using Clock = std::chrono::steady_clock;

    // Remembers where the check starts, for its rate.
    void start(const engine::ResultLists& lists, Clock::time_point now = Clock::now());

    // The newest path in ALL, the counts so far and the files checked per second.
    StatusText status(const engine::ResultLists& lists, Clock::time_point now = Clock::now()) const;

private:
    Clock::time_point started_;
    std::size_t all_at_start_ = 0;
};

}  // namespace kestrow::ui_core
