/*
 * Tests the salvage folder ahead of a check and, after it, walks the NG archives of the result
 * lists, salvaging them one by one into that folder. Both functions pass without doing anything
 * when no salvage was asked for. Each archive tried ends as one line on the error stream, and a
 * failed one is remembered in the return value instead of ending the loop.
 */
#include "app/console/console_salvage.h"

#include "app/console/console_report.h"
#include "engine/file_search.h"
#include "i18n/text.h"
#include "platform/escaped.h"
#include "salvage/archive_salvage.h"

namespace kestrow::console {
namespace {

using i18n::fill;
using i18n::tr;
using salvage::MemberOutcome;

// One line for a person: "salvaged ARCHIVE: 3 of 5 members kept in FOLDER".
std::string salvaged_line(const salvage::ArchiveSalvage& salvage) {
    // Folders count as members but are left out of the total: 6 members, of them 1 folder, 3 kept
    // and 1 skipped, read as "3 of 5 members kept" followed by " (1 skipped)".
    const std::size_t files = salvage.members.size() - salvage.count(MemberOutcome::Kind::folder);
    std::string line = fill(tr("salvaged {archive}: {kept} of {files} members kept in {folder}"),
                            {{"archive", salvage.archive},
                             {"kept", std::to_string(salvage.count(MemberOutcome::Kind::kept))},
                             {"files", std::to_string(files)},
                             {"folder", salvage.folder}});
    const std::size_t skipped = salvage.count(MemberOutcome::Kind::skipped);
    if (skipped > 0) line += fill(tr(" ({count} skipped)"), {{"count", std::to_string(skipped)}});
    if (salvage.stopped) line += tr(" (stopped)");
    return line;
}

}  // namespace

void check_salvage_target(const Options& options) {
    if (options.salvage && !engine::names_existing_folder(*options.salvage)) {
        throw salvage::SalvageError(
            fill(tr("'{folder}': no such folder"), {{"folder", *options.salvage}}));
    }
}

bool salvage_damaged(const Options& options, const engine::ResultLists& lists, std::ostream& err,
                     const StopRequest* stop) {
    if (!options.salvage) return true;
    bool all_salvaged = true;
    const salvage::SalvageLimits limits{options.salvage_limit};
    for (const std::string& archive : lists.ng_absolute_paths()) {
        // The request is not handed to salvage_archive, so it takes effect here, before the next
        // archive is begun.
        if (stop != nullptr && stop->requested()) break;
        std::string line;
        try {
            line = salvaged_line(salvage::salvage_archive(archive, *options.salvage, limits));
        } catch (const salvage::SalvageError& error) {
            line = fill(tr("cannot salvage '{archive}': {reason}"),
                        {{"archive", archive}, {"reason", error.what()}});
            all_salvaged = false;
        }
        // The line holds the archive's name, and a file name may contain control characters that a
        // terminal would act on.
        err << kProgram << ": " << platform::escaped(line, platform::Escaping::Controls) << '\n';
    }
    return all_salvaged;
}

}  // namespace kestrow::console
