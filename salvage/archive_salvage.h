// Salvaging one damaged archive: its sound members written into a folder of
// their own beside a report of what became of every member.
#pragma once

#include <string>
#include <vector>

#include "salvage/member_salvage.h"

namespace kestrow::salvage {

struct ArchiveSalvage {
    std::string archive;  // the archive's path, as given
    std::string folder;   // the salvage folder's path
    std::string report;   // the report file's path
    std::vector<MemberOutcome> members;
    bool stopped = false;  // a stop was asked for: members holds those decided before it

    std::size_t count(MemberOutcome::Kind kind) const;
};

// Surveys the archive at `archive` and writes its sound members into
// TARGET/NAME/, NAME being the archive's file name (numbered when taken), and
// the report TARGET/NAME.salvage.txt. Throws SalvageError when the folder or
// the report cannot be made; a member that cannot be written is told in the
// report. `stop` is asked before every member; once it says so, the salvage
// ends there and its report tells so.
ArchiveSalvage salvage_archive(const std::string& archive, const std::string& target,
                               const SalvageLimits& limits, const StopRequest& stop = {});

// The report's text (UTF-8, a line per member).
std::string report_text(const ArchiveSalvage& salvage);

}  // namespace kestrow::salvage
