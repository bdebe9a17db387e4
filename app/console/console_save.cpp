/*
 * Turns the options into pairs of a file name and the content it is to hold, and goes through
 * those pairs twice: before a check to prove that each file can be written, and after it to write
 * them from the result lists. In between, KeepingEvents fills the lists while the results are
 * still being reported.
 */
#include "app/console/console_save.h"

#include "app/console/console_report.h"
#include "output/list_files.h"
#include "output/output_error.h"
#include "output/replacing_file.h"

namespace kestrow::console {

using engine::ListId;

bool saves_lists(const Options& options) {
    // A salvage writes no list file, but it takes its archives from the NG results, so they must
    // be kept for it as well.
    return options.save_all || options.save_ok || options.save_ng || options.del_bat ||
           options.salvage;
}

void KeepingEvents::result(const engine::CheckResult& result) {
    // Recorded first, so that the lists already hold a result when the report is told of it.
    recorder_.result(result);
    report_.result(result);
}

namespace {

// What a file the options name holds.
enum class Content { All, Ok, Ng, DeleteCommands };

std::vector<std::pair<std::string, Content>> save_targets(const Options& options) {
    std::vector<std::pair<std::string, Content>> targets;
    // The optional names are held by reference, and only those that are set get copied below. This
    // order is also the order of probing and writing.
    const std::pair<const std::optional<std::string>&, Content> named[] = {
        {options.save_all, Content::All},
        {options.save_ok, Content::Ok},
        {options.save_ng, Content::Ng},
        {options.del_bat, Content::DeleteCommands},
    };
    for (const auto& [file, content] : named) {
        if (file) targets.emplace_back(*file, content);
    }
    return targets;
}

void write(const std::string& file, Content content, const engine::ResultLists& lists) {
    switch (content) {
        case Content::All:
            return output::write_list_file(file, lists.lines(ListId::All));
        case Content::Ok:
            return output::write_list_file(file, lists.lines(ListId::Ok));
        case Content::Ng:
            return output::write_list_file(file, lists.lines(ListId::Ng));
        case Content::DeleteCommands:
            return output::write_delete_file(file, lists.ng_absolute_paths());
    }
}

}  // namespace

void check_save_targets(const Options& options) {
    for (const auto& [file, content] : save_targets(options)) {
        // A new content started and thrown away: proves what writing it needs.
        const output::ReplacingFile probe(file);
    }
}

bool save_lists(const Options& options, const engine::ResultLists& lists, std::ostream& err) {
    bool all_written = true;
    for (const auto& [file, content] : save_targets(options)) {
        try {
            write(file, content, lists);
        } catch (const output::OutputError& error) {
            // Only an OutputError counts as the failure of one file; any other exception ends the
            // saving.
            err << kProgram << ": " << error.what() << '\n';
            all_written = false;
        }
    }
    return all_written;
}

}  // namespace kestrow::console
