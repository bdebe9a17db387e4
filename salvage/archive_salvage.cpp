/*
 * Surveys one archive with a MemberSalvage as the sink, which writes members out while the survey
 * reads them, then turns the outcomes into a report. The survey's records and the sink's decisions
 * are joined after a full pass; a stop leaves the decisions alone to report. The report is written
 * last, because its text is built from the member list and the stop flag.
 */
#include "salvage/archive_salvage.h"

#include <algorithm>

#include "lha/member_survey.h"
#include "platform/escaped.h"

namespace kestrow::salvage {
namespace {

// The archive's file name: what follows its last separator.
std::string file_name(const std::string& path) {
#ifdef _WIN32
    // The colon counts as well: C:a.lzh gives a.lzh.
    const std::size_t separator = path.find_last_of("/\\:");
#else
    const std::size_t separator = path.rfind('/');
#endif
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Names from an archive may hold line breaks; escaped, they cannot break up the lines of the
// report.
std::string shown(const std::string& bytes) {
    return platform::escaped(bytes, platform::Escaping::Display);
}

std::string member_shown(const MemberOutcome& member) {
    if (member.name.empty()) return "(unreadable part)";
    std::string text(1, '"');
    text += shown(member.name);
    text += '"';
    return text;
}

}  // namespace

std::size_t ArchiveSalvage::count(MemberOutcome::Kind kind) const {
    return static_cast<std::size_t>(std::count_if(
        members.begin(), members.end(), [kind](const MemberOutcome& m) { return m.kind == kind; }));
}

ArchiveSalvage salvage_archive(const std::string& archive, const std::string& target,
                               const SalvageLimits& limits, const StopRequest& stop) {
    std::string name = file_name(archive);
    // With an empty name, "." or ".." the salvage would land in the target folder itself or its
    // parent, not in a folder of its own.
    if (name.empty() || name == "." || name == "..") name = "archive";
    SalvageFolder folder(target, name);
    MemberSalvage sink(folder, limits, stop);
    ArchiveSalvage salvage{archive, folder.path(), {}, {}};
    try {
        const lha::Survey survey = lha::survey_file(archive.c_str(), &sink);
        salvage.members = sink.outcomes(survey.members);
    } catch (const SalvageStopped&) {
        // The exception comes from begin() and passes through the survey, so there are no survey
        // records to join with. Folders and links are not in this list, as begin() leaves them to
        // outcomes().
        salvage.members = sink.decided();
        salvage.stopped = true;
    }
    salvage.report = report_name(folder.path());
    folder.write_report(report_text(salvage));
    return salvage;
}

std::string report_text(const ArchiveSalvage& salvage) {
    std::string text =
        "Salvage of " + shown(salvage.archive) + "\ninto " + shown(salvage.folder) + "\n\n";
    for (const MemberOutcome& member : salvage.members) {
        switch (member.kind) {
            case MemberOutcome::Kind::kept:
                text += "kept     " + member_shown(member) + " as " + shown(member.written) + "\n";
                break;
            case MemberOutcome::Kind::folder:
                text += "folder   " + member_shown(member) + " as " + shown(member.written) + "\n";
                break;
            case MemberOutcome::Kind::lost:
                text += "lost     " + member_shown(member) + ": " + shown(member.why) + "\n";
                break;
            case MemberOutcome::Kind::skipped:
                // The reason is escaped like the names, since the one for a link quotes its target
                // from the archive.
                text += "skipped  " + member_shown(member) + ": " + shown(member.why) + "\n";
                break;
        }
    }
    if (salvage.stopped) text += "stopped  before the next member: the rest was not salvaged\n";
    // Folders have their lines above but are not part of these totals.
    text += "\n" + std::to_string(salvage.count(MemberOutcome::Kind::kept)) + " kept, " +
            std::to_string(salvage.count(MemberOutcome::Kind::lost)) + " lost, " +
            std::to_string(salvage.count(MemberOutcome::Kind::skipped)) + " skipped\n";
    return text;
}

}  // namespace kestrow::salvage
