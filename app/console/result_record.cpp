/*
 * Turns a check's result into a JSON line and back, and writes the closing summary. Reading tries
 * the quick reader for lines in the written form first, then falls back to the general JSON
 * reader. Both set the same fields, so one result can be reused from line to line.
 */
#include "app/console/result_record.h"

#include "app/console/console_report.h"
#include "app/console/written_line.h"
#include "output/utc_time.h"

namespace kestrow::console {

using engine::Verdict;

namespace {

struct VerdictName {
    Verdict verdict;
    std::string_view name;
};
// A verdict without an entry here would be written with no verdict key, and such a line is refused
// on reading. The quick reader matches names from its own table, which has to agree with this one.
constexpr VerdictName kVerdictNames[] = {
    {Verdict::ok, "ok"},
    {Verdict::ng, "ng"},
    {Verdict::not_found, "not-found"},
    {Verdict::unreadable, "unreadable"},
};

}  // namespace

// Searching for the last quotation mark keeps marks inside the name. In CRC mismatch in "x.txt"
// the match starts at 12, the name at 17 and the last mark is at 22, giving 22 - 12 - 5 = 5
// characters.
std::string reason_member(std::string_view reason) {
    constexpr std::string_view kIn = " in \"";
    const std::size_t start = reason.find(kIn);
    const std::size_t end = reason.rfind('"');
    // Without a closing mark, rfind finds the opening one, which lies before the name's start.
    if (start == std::string_view::npos || end < start + kIn.size()) return {};
    return std::string(reason.substr(start + kIn.size(), end - start - kIn.size()));
}

// The quick reader expects the keys in this order; a line in another order is left to the slower
// general reading.
std::string result_line(const engine::CheckResult& result) {
    output::JsonObject line;
    line.text("path", result.path);
    for (const VerdictName& v : kVerdictNames) {
        if (v.verdict == result.verdict) line.text("verdict", v.name);
    }
    if (!result.reason.empty()) line.text("reason", result.reason);
    if (result.verdict == Verdict::ng) {
        if (const std::string member = reason_member(result.reason); !member.empty())
            line.text("member", member);
        if (!result.absolute.empty() && result.absolute != result.path)
            line.text("absolute", result.absolute);
    }
    if (result.verdict == Verdict::unreadable && result.trouble == engine::Trouble::Kind::Folder)
        line.flag("folder", true);
    if (result.stamp) {
        line.integer("size", result.stamp->size);
        line.text("mtime", output::utc_time_text(result.stamp->modified_ns));
    }
    if (result.verdict == Verdict::ok || result.verdict == Verdict::ng)
        line.decimal("seconds", result.seconds);
    if (result.recalled) line.flag("recalled", true);
    return line.line();
}

bool read_result_line(std::string_view line, output::JsonFields& fields,
                      engine::CheckResult& result) {
    // The quick reading may fail with result partly filled; the general one then sets those fields
    // anew or refuses the line.
    return read_written_line(line, result) || read_any_result_line(line, fields, result);
}

bool read_any_result_line(std::string_view line, output::JsonFields& fields,
                          engine::CheckResult& result) {
    if (!fields.read(line) || !fields.text("path", result.path)) return false;
    const std::optional<std::string_view> verdict = fields.utf8_text("verdict");
    if (!verdict) return false;
    const VerdictName* known = nullptr;
    for (const VerdictName& v : kVerdictNames) {
        if (v.name == *verdict) known = &v;
    }
    if (known == nullptr) return false;
    result.verdict = known->verdict;
    if (!fields.text("reason", result.reason)) result.reason.clear();
    if (result.verdict != Verdict::ng || !fields.text("absolute", result.absolute))
        result.absolute.clear();
    result.trouble =
        fields.flag("folder") ? engine::Trouble::Kind::Folder : engine::Trouble::Kind::Archive;
    result.stamp.reset();
    const std::optional<std::uint64_t> size = fields.integer("size");
    const std::optional<std::string_view> mtime = fields.utf8_text("mtime");
    // A size or a time alone leaves the stamp empty, but an unparsable time beside a size refuses
    // the whole line.
    if (size && mtime) {
        const std::optional<std::int64_t> ns = output::utc_time_ns(*mtime);
        if (!ns) return false;
        result.stamp = engine::FileStamp{*size, *ns};
    }
    result.seconds = fields.decimal("seconds").value_or(0);
    result.recalled = fields.flag("recalled");
    return true;
}

std::optional<engine::CheckResult> parse_result_line(std::string_view line) {
    output::JsonFields fields;
    engine::CheckResult result;
    if (!read_result_line(line, fields, result)) return std::nullopt;
    return result;
}

std::string summary_line(const Counts& counts, double seconds, bool interrupted) {
    output::JsonObject summary;
    summary.integer("checked", counts.checked())
        .integer("ok", counts.ok)
        .integer("ng", counts.ng)
        .integer("not_found", counts.not_found)
        .integer("recalled", counts.recalled)
        .integer("unreadable_folders", counts.unreadable_folders)
        .integer("unreadable_archives", counts.unreadable_archives)
        .decimal("seconds", seconds)
        .flag("interrupted", interrupted);
    // The counts sit in a nested object, so the line has no path of its own and does not read back
    // as a result.
    return output::JsonObject().object("summary", summary).line();
}

}  // namespace kestrow::console
