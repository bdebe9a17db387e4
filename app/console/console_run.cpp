#include "app/console/console_run.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "app/console/console_options.h"
#include "app/console/console_report.h"
#include "app/console/console_salvage.h"
#include "app/console/console_save.h"
#include "app/console/journal.h"
#include "app/console/path_list.h"
#include "engine/checker.h"
#include "engine/file_search.h"
#include "engine/host_text_rules.h"
#include "engine/remembered_results.h"
#include "i18n/text.h"
#include "version/version.h"

namespace kestrow::console {

namespace {

// The options as check settings, with the stop request as the stop flag.
class OptionSettings final : public engine::CheckSettings {
public:
    OptionSettings(const Options& options, const StopRequest* stop)
        : options_(options), stop_(stop) {}
    std::string mask_text() const override { return options_.mask; }
    bool sub_dirs() const override { return options_.sub_dirs; }
    bool abort_requested() const override { return stop_ != nullptr && stop_->requested(); }

private:
    const Options& options_;
    const StopRequest* stop_;
};

// Where the results come from: a check, or the journals of earlier runs.
using ResultSource = std::function<void(engine::CheckEvents& events, ConsoleReport& report,
                                        const OptionSettings& settings)>;

// Tells the results `source` gives, as the options ask (plain lines or JSON
// Lines, a journal, the files written after), and returns the exit status.
int tell_results(const Options& options, std::ostream& out, std::ostream& err, Terminal terminal,
                 const StopRequest* stop, const ResultSource& source) {
    const auto start = std::chrono::steady_clock::now();
    // A file that cannot be written is found out now, not after the check.
    check_save_targets(options);
    check_salvage_target(options);
    // Quiet leaves out the OK lines; standard error still gets progress and summary.
    ConsoleReport report(out, err, options.quiet, options.format == Options::Format::jsonl,
                         terminal.progress ? &err : nullptr, terminal.width);
    const OptionSettings settings(options, stop);
    // The lines are kept only when files are to be written from them.
    engine::ResultLists kept;
    KeepingEvents keeping(report, kept);
    engine::CheckEvents* events = &report;
    if (saves_lists(options)) events = &keeping;
    std::optional<JournalEvents> journal;
    if (options.journal) events = &journal.emplace(*options.journal, *events);

    source(*events, report, settings);
    const bool interrupted = settings.abort_requested();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    report.finish(seconds.count(), interrupted);
    const bool saved = save_lists(options, kept, err);
    const bool salvaged = salvage_damaged(options, kept, err, stop);

    err << kProgram << ": " << report.summary(seconds.count(), interrupted) << '\n';
    const Counts& counts = report.counts();
    if (interrupted) return kInterruptedStatus;
    if (!saved || !salvaged) return 2;
    return counts.ng == 0 && counts.not_found == 0 && counts.unreadable() == 0 ? 0 : 1;
}

void check_paths(const Options& options, engine::ArchiveCheck& archive_check, Terminal terminal,
                 engine::CheckEvents& events, ConsoleReport& report,
                 const OptionSettings& settings) {
    const auto start = std::chrono::steady_clock::now();
    const engine::TextRules rules = engine::host_text_rules();
    engine::RememberedResults remembered;
    engine::Checker checker(events, archive_check, settings, rules, options.jobs);
    checker.set_stamps(options.format == Options::Format::jsonl || terminal.progress);
    // The list is read from the start (a named file's entries counted first),
    // beside the journals; its reader wakes the checker, so that results are
    // told while the next path is awaited.
    std::optional<PathList> list;
    if (options.files_from) {
        list.emplace(*options.files_from, options.null_ended ? '\0' : '\n',
                     [&checker] { checker.wake(); });
    }
    // What earlier runs decided: the journal's and the recalled files' lines.
    std::vector<std::string> journals = options.recall;
    if (options.journal) journals.push_back(*options.journal);
    if (!journals.empty()) {
        remember_journals(journals, remembered);
        checker.set_memory(&remembered);
    }
    const PathList* listed = nullptr;
    checker.set_idle_hook([&] {
        // As the window's Stop when it closes: the archives being checked are
        // given up, the scan ends at its next entry.
        if (settings.abort_requested()) checker.abandon();
        if (terminal.progress) {
            const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
            report.show_progress(seconds.count(),
                                 listed != nullptr ? listed->progress() : ListProgress{});
        }
    });

    // A folder is searched like the window's Start button does; anything else
    // is checked like a dropped file.
    engine::PathLookups lookups;
    const auto check = [&](const std::string& path) {
        // What the journals hold of a file named by its full path is fetched
        // while it is looked up. One lookup tells a folder, and gives a
        // file's stamp.
        std::optional<std::uint64_t> key;
        if (!journals.empty()) {
            key = remembered.key_of(path);
            remembered.prefetch(*key);
        }
        const engine::PathLookup found = lookups.look_up(path);
        if (found.folder) {
            // The scan holds a descriptor for every folder deep: none is kept beside them.
            lookups.forget();
            checker.SearchDir(path);
            if (checker.files_matched() == 0 && !settings.abort_requested()) {
                report.no_file_matched(path, options.mask, rules);
            }
        } else {
            checker.CheckFile(path, &found, key);
        }
    };
    for (const std::string& path : options.paths) {
        if (settings.abort_requested()) break;
        check(path);
    }
    if (list && !settings.abort_requested()) {
        listed = &*list;
        std::string path;
        while (!settings.abort_requested()) {
            const PathList::Next next = list->take(path);
            if (next == PathList::Next::End) break;
            if (next == PathList::Next::Path) {
                check(path);
            } else {
                // The results told so far are put out while the list's writer is
                // slow; the folder of the last path may change meanwhile.
                report.flush();
                lookups.forget();
                checker.await();
            }
        }
        checker.finish();
        listed = nullptr;
    }
    checker.finish();
}

// The results of the journals named as PATHs, each path once, where it first
// appears, with the verdict of its last line.
void merge_journals(const Options& options, engine::CheckEvents& events) {
    std::vector<engine::CheckResult> merged;
    std::unordered_map<std::string, std::size_t> index;
    for (const std::string& file : options.paths) {
        for_each_result(file, false, [&](engine::CheckResult& result) {
            const std::string key =
                (result.trouble == engine::Trouble::Kind::Folder ? "D" : "F") + result.path;
            const auto [at, added] = index.try_emplace(key, merged.size());
            if (added) {
                merged.push_back(std::move(result));
            } else {
                merged[at->second] = std::move(result);
            }
        });
    }
    index.clear();
    for (const engine::CheckResult& result : merged)
        events.result(result);
}

}  // namespace

int run_console(const std::vector<std::string>& args, engine::ArchiveCheck& archive_check,
                std::ostream& out, std::ostream& err, Terminal terminal, unsigned default_jobs,
                const StopRequest* stop) {
    Options options;
    try {
        options = parse_options(args, default_jobs);
    } catch (const UsageError& error) {
        err << kProgram << ": " << error.what() << '\n'
            << usage_line() << '\n'
            << i18n::fill(i18n::tr("Try '{program} --help' for more information."),
                          {{"program", kProgram}})
            << '\n';
        return 2;
    }
    ResultSource source;
    switch (options.action) {
        case Options::Action::Help:
            out << help_text();
            return out.flush() ? 0 : 2;
        case Options::Action::Version:
            out << kProgram << ' ' << kVersion << '\n';
            return out.flush() ? 0 : 2;
        case Options::Action::Check:
            source = [&](engine::CheckEvents& events, ConsoleReport& report,
                         const OptionSettings& settings) {
                check_paths(options, archive_check, terminal, events, report, settings);
            };
            break;
        case Options::Action::Merge:
            source = [&](engine::CheckEvents& events, ConsoleReport&, const OptionSettings&) {
                merge_journals(options, events);
            };
            break;
    }
    try {
        return tell_results(options, out, err, terminal, stop, source);
    } catch (const std::exception& error) {
        out.flush();
        // Below a progress line that may still stand.
        if (terminal.progress) err << '\n';
        err << kProgram << ": " << error.what() << '\n';
        return 2;
    }
}

}  // namespace kestrow::console
