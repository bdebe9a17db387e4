#include "app/console/console_run.h"

#include <chrono>

#include "app/console/console_options.h"
#include "app/console/console_report.h"
#include "app/console/console_save.h"
#include "engine/checker.h"
#include "engine/file_search.h"
#include "engine/host_text_rules.h"

#ifndef KESTROW_VERSION
#define KESTROW_VERSION "unknown"
#endif

namespace kestrow::console {

namespace {

// The options as check settings; a console run is never stopped half-way.
class OptionSettings final : public engine::CheckSettings {
public:
    explicit OptionSettings(const Options& options) : options_(options) {}
    std::string mask_text() const override { return options_.mask; }
    bool sub_dirs() const override { return options_.sub_dirs; }
    bool abort_requested() const override { return false; }

private:
    const Options& options_;
};

int check_paths(const Options& options, engine::ArchiveCheck& archive_check, std::ostream& out,
                std::ostream& err, Terminal terminal) {
    const auto start = std::chrono::steady_clock::now();
    // Quiet leaves out the OK lines; standard error still gets progress and summary.
    ConsoleReport report(out, err, options.quiet, terminal.progress ? &err : nullptr,
                         terminal.width);
    const OptionSettings settings(options);
    // The lines are kept only when files are to be written from them.
    engine::ResultLists kept;
    KeepingEvents keeping(report, kept);
    engine::CheckEvents& events =
        saves_lists(options) ? static_cast<engine::CheckEvents&>(keeping) : report;
    engine::Checker checker(events, archive_check, settings, engine::host_text_rules(),
                            options.jobs);
    if (terminal.progress) checker.set_idle_hook([&report] { report.show_progress(); });

    // A folder is searched like the window's Start button does; anything else
    // is checked like a dropped file.
    for (const std::string& path : options.paths) {
        if (engine::names_existing_folder(path)) {
            checker.SearchDir(path);
        } else {
            checker.CheckFile(path);
        }
    }
    checker.finish();
    report.finish();
    save_lists(options, kept);

    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    err << kProgram << ": " << report.summary(seconds.count()) << '\n';
    const Counts& counts = report.counts();
    return counts.ng == 0 && counts.not_found == 0 && counts.unreadable == 0 ? 0 : 1;
}

}  // namespace

int run_console(const std::vector<std::string>& args, engine::ArchiveCheck& archive_check,
                std::ostream& out, std::ostream& err, Terminal terminal, unsigned default_jobs) {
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
            out << kProgram << ' ' << KESTROW_VERSION << '\n';
            return out.flush() ? 0 : 2;
        case Options::Action::Check:
            break;
    }
    try {
        return check_paths(options, archive_check, out, err, terminal);
    } catch (const std::exception& error) {
        out.flush();
        err << '\n' << kProgram << ": " << error.what() << '\n';
        return 2;
    }
}

}  // namespace kestrow::console
