#include "app/console/console_salvage.h"

#include "app/console/console_report.h"
#include "engine/file_search.h"
#include "platform/escaped.h"
#include "salvage/archive_salvage.h"

namespace kestrow::console {

void check_salvage_target(const Options& options) {
    if (options.salvage && !engine::names_existing_folder(*options.salvage)) {
        throw salvage::SalvageError("'" + *options.salvage + "': no such folder");
    }
}

bool salvage_damaged(const Options& options, const engine::ResultLists& lists, std::ostream& err,
                     const StopRequest* stop) {
    if (!options.salvage) return true;
    bool all_salvaged = true;
    const salvage::SalvageLimits limits{options.salvage_limit};
    for (const std::string& archive : lists.ng_absolute_paths()) {
        if (stop != nullptr && stop->requested()) break;
        std::string line;
        try {
            line = "salvaged " + salvage::summary_line(
                                     salvage::salvage_archive(archive, *options.salvage, limits));
        } catch (const salvage::SalvageError& error) {
            line = "cannot salvage '" + archive + "': " + error.what();
            all_salvaged = false;
        }
        err << kProgram << ": " << platform::escaped(line, platform::Escaping::Controls) << '\n';
    }
    return all_salvaged;
}

}  // namespace kestrow::console
