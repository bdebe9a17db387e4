#include "app/console/console_run.h"

#include <chrono>

#include "app/console/console_options.h"
#include "app/console/console_report.h"
#include "app/console/console_save.h"
#include "engine/checker.h"
#include "engine/file_search.h"
#include "engine/host_text_rules.h"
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

int check_paths(const Options& options, engine::ArchiveCheck& archive_check, std::ostream& out,
                std::ostream& err, Terminal terminal, const StopRequest* stop) {
    const auto start = std::chrono::steady_clock::now();
    // A file that cannot be written is found out now, not after the check.
    check_save_targets(options);
    // Quiet leaves out the OK lines; standard error still gets progress and summary.
    ConsoleReport report(out, err, options.quiet, terminal.progress ? &err : nullptr,
                         terminal.width);
    const OptionSettings settings(options, stop);
    const engine::TextRules rules = engine::host_text_rules();
    // The lines are kept only when files are to be written from them.
    engine::ResultLists kept;
    KeepingEvents keeping(report, kept);
    engine::CheckEvents& events =
        saves_lists(options) ? static_cast<engine::CheckEvents&>(keeping) : report;
    engine::Checker checker(events, archive_check, settings, rules, options.jobs);
    checker.set_idle_hook([&] {
        // As the window's Stop when it closes: the archives being checked are
        // given up, the scan ends at its next entry.
        if (settings.abort_requested()) checker.abandon();
        if (terminal.progress) report.show_progress();
    });

    // A folder is searched like the window's Start button does; anything else
    // is checked like a dropped file.
    for (const std::string& path : options.paths) {
        if (settings.abort_requested()) break;
        if (engine::names_existing_folder(path)) {
            checker.SearchDir(path);
            if (checker.files_matched() == 0 && !settings.abort_requested()) {
                report.no_file_matched(path, options.mask, rules);
            }
        } else {
            checker.CheckFile(path);
        }
    }
    checker.finish();
    const bool interrupted = settings.abort_requested();
    report.finish();
    const bool saved = save_lists(options, kept, err);

    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    err << kProgram << ": " << report.summary(seconds.count(), interrupted) << '\n';
    const Counts& counts = report.counts();
    if (interrupted) return kInterruptedStatus;
    if (!saved) return 2;
    return counts.ng == 0 && counts.not_found == 0 && counts.unreadable() == 0 ? 0 : 1;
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
            << kUsage << '\n'
            << "Try '" << kProgram << " --help' for more information.\n";
        return 2;
    }
    switch (options.action) {
        case Options::Action::Help:
            out << help_text();
            return out.flush() ? 0 : 2;
        case Options::Action::Version:
            out << kProgram << ' ' << kVersion << '\n';
            return out.flush() ? 0 : 2;
        case Options::Action::Check:
            break;
    }
    try {
        return check_paths(options, archive_check, out, err, terminal, stop);
    } catch (const std::exception& error) {
        out.flush();
        // Below a progress line that may still stand.
        if (terminal.progress) err << '\n';
        err << kProgram << ": " << error.what() << '\n';
        return 2;
    }
}

}  // namespace kestrow::console
