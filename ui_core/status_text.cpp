/*
 * Builds the status bar's two parts, a message and the counts, from the result lists, which it
 * only reads. For a running check, start() must come first: it keeps the time and the size of ALL,
 * and status() measures the rate from both. When idle, idle_status() puts a note in the message's
 * place, such as one that check_note() or no_file_matched_note() words.
 */
#include "ui_core/status_text.h"

#include <cstdio>

#include "i18n/text.h"
#include "platform/escaped.h"

namespace kestrow::ui_core {
namespace {

using engine::ListId;
using i18n::fill;
using i18n::trc;

// `one` or `many` with the count filled in.
std::string counted(std::size_t count, const std::string& one, const std::string& many) {
    return fill(count == 1 ? one : many, {{"count", std::to_string(count)}});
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
        note = counted(unreadable_folders, trc("status bar", "{count} folder could not be read"),
                       trc("status bar", "{count} folders could not be read"));
    if (unopened_archives > 0) {
        // Joined only when both kinds occurred: 1 folder and 3 archives give "1 folder could not
        // be read, 3 archives could not be opened".
        if (!note.empty()) note += trc("status bar", ", ");
        note += counted(unopened_archives, trc("status bar", "{count} archive could not be opened"),
                        trc("status bar", "{count} archives could not be opened"));
    }
    return note;
}

std::string no_file_matched_note(const std::string& mask, const engine::TextRules& rules) {
    // The mask itself stands in cbExt; what it gave comes first, so that it
    // stays in view when a narrow status bar cuts the note.
    const std::string filter = engine::mask_filter(mask, rules);
    // Tested before the text that names the extension, which would have nothing to name here.
    if (filter.empty())
        return trc("status bar", "no file matched: only files without an extension are checked");
    if (filter == ".*") return trc("status bar", "no file matched");
    return fill(trc("status bar",
                    "no file matched: only {extension} files are checked (wildcards "
                    "in an extension are not expanded)"),
                {{"extension", platform::escaped(filter, platform::Escaping::Display)}});
}

void CheckProgress::start(const engine::ResultLists& lists, Clock::time_point now) {
    started_ = now;
    // ALL may already hold lines when a check starts; they are subtracted so that they do not
    // count towards its rate.
    all_at_start_ = lists.size(ListId::All);
}

StatusText CheckProgress::status(const engine::ResultLists& lists, Clock::time_point now) const {
    const std::size_t all = lists.size(ListId::All);
    StatusText text;
    // The newest line is the last one. With ALL empty, all - 1 would wrap round, so the message
    // stays empty.
    if (all > 0)
        text.message =
            platform::escaped(lists.line(ListId::All, all - 1), platform::Escaping::Display);
    text.counts = count_text(lists);
    const double seconds = std::chrono::duration<double>(now - started_).count();
    // No rate until time has passed, which also avoids dividing by zero. With 100 lines at the
    // start, 130 now and 4 seconds gone, 30 / 4 gives "7.5". ALL must not shrink meanwhile, as the
    // difference is unsigned.
    if (seconds > 0) {
        char rate[48];
        std::snprintf(rate, sizeof rate, "%.1f",
                      static_cast<double>(all - all_at_start_) / seconds);
        text.counts += fill(trc("status bar", "   {rate} files/s"), {{"rate", rate}});
    }
    return text;
}

}  // namespace kestrow::ui_core
