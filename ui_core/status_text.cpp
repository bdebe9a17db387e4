#include "ui_core/status_text.h"

#include <cstdio>

#include "platform/escaped.h"

namespace kestrow::ui_core {
namespace {

using engine::ListId;

// "1 folder could not be read", "2 folders could not be read"
std::string counted(std::size_t count, const char* one, const char* many, const char* rest) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many) + ' ' + rest;
}

}  // namespace

std::string count_text(const engine::ResultLists& lists) {
    return "ALL " + std::to_string(lists.size(ListId::All)) + "   OK " +
           std::to_string(lists.size(ListId::Ok)) + "   NG " +
           std::to_string(lists.size(ListId::Ng));
}

StatusText idle_status(const engine::ResultLists& lists, const std::string& note) {
    return {note, count_text(lists)};
}

std::string check_note(std::size_t unreadable_folders, std::size_t unopened_archives) {
    std::string note;
    if (unreadable_folders > 0)
        note = counted(unreadable_folders, "folder", "folders", "could not be read");
    if (unopened_archives > 0) {
        if (!note.empty()) note += ", ";
        note += counted(unopened_archives, "archive", "archives", "could not be opened");
    }
    return note;
}

std::string no_file_matched_note(const std::string& mask, const engine::TextRules& rules) {
    // The mask itself stands in cbExt; what it gave comes first, so that it
    // stays in view when a narrow status bar cuts the note.
    const std::string filter = engine::mask_filter(mask, rules);
    std::string note = "no file matched";
    if (filter.empty()) {
        note += ": only files without an extension are checked";
    } else if (filter != ".*") {
        note += ": only ";
        note += platform::escaped(filter, platform::Escaping::Display);
        note += " files are checked (wildcards in an extension are not expanded)";
    }
    return note;
}

void CheckProgress::start(const engine::ResultLists& lists, Clock::time_point now) {
    started_ = now;
    all_at_start_ = lists.size(ListId::All);
}

StatusText CheckProgress::status(const engine::ResultLists& lists, Clock::time_point now) const {
    const std::size_t all = lists.size(ListId::All);
    StatusText text;
    if (all > 0)
        text.message =
            platform::escaped(lists.line(ListId::All, all - 1), platform::Escaping::Display);
    text.counts = count_text(lists);
    const double seconds = std::chrono::duration<double>(now - started_).count();
    if (seconds > 0) {
        char rate[48];
        std::snprintf(rate, sizeof rate, "   %.1f files/s",
                      static_cast<double>(all - all_at_start_) / seconds);
        text.counts += rate;
    }
    return text;
}

}  // namespace kestrow::ui_core
