#include "app/console/console_options.h"

#include <charconv>

namespace kestrow::console {

namespace {

inline constexpr unsigned kMaxJobs = 256;

unsigned parse_jobs(const std::string& text) {
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs) {
        throw UsageError("invalid number of jobs '" + text + "' (expected 1 to " +
                         std::to_string(kMaxJobs) + ")");
    }
    return jobs;
}

}  // namespace

Options parse_options(const std::vector<std::string>& args, unsigned default_jobs) {
    Options options;
    options.jobs = default_jobs < 1 ? 1 : default_jobs;
    bool only_paths = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The value of an option: glued to it ("-j4", "--jobs=4", "--mask=")
        // or the next argument.
        auto value = [&](std::size_t glued_from, const std::string& name) {
            const bool glued =
                name.starts_with("--") ? arg.size() > name.size() : arg.size() > glued_from;
            if (glued) return arg.substr(glued_from);
            if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
            return args[++i];
        };
        if (only_paths || arg.empty() || arg[0] != '-' || arg == "-") {
            options.paths.push_back(arg);
        } else if (arg == "--") {
            only_paths = true;
        } else if (arg == "-h" || arg == "--help") {
            options.action = Options::Action::Help;
        } else if (arg == "--version") {
            options.action = Options::Action::Version;
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--no-subdirs") {
            options.sub_dirs = false;
        } else if (arg.starts_with("-m")) {
            options.mask = value(2, "-m");
        } else if (arg == "--mask" || arg.starts_with("--mask=")) {
            options.mask = value(7, "--mask");
        } else if (arg.starts_with("-j")) {
            options.jobs = parse_jobs(value(2, "-j"));
        } else if (arg == "--jobs" || arg.starts_with("--jobs=")) {
            options.jobs = parse_jobs(value(7, "--jobs"));
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    if (options.action == Options::Action::Check && options.paths.empty()) {
        throw UsageError("no PATH given");
    }
    return options;
}

std::string help_text() {
    return std::string(kUsage) +
           "\n"
           "Checks LHA archives (.lzh and kin) for damage.\n"
           "A folder PATH is searched for files matching the mask (and its sub-folders);\n"
           "a file PATH is checked whatever its name.\n"
           "\n"
           "Options:\n"
           "  -m, --mask MASK   files to check in folders, by extension (default \"*.lzh\";\n"
           "                    \"*.*\" checks every file)\n"
           "      --no-subdirs  do not search the folders below a folder PATH\n"
           "  -j, --jobs N      check N archives at once (default: number of processors);\n"
           "                    the output keeps the search order\n"
           "  -q, --quiet       print only damaged and missing paths\n"
           "  -h, --help        show this help\n"
           "      --version     show the version\n"
           "\n"
           "Output: one line per path, \"PATH: OK\", \"PATH: NG (reason)\" or \"PATH: Not "
           "Found\",\n"
           "and a summary on standard error.\n"
           "Exit status: 0 all sound, 1 something damaged, not found or unreadable,\n"
           "2 usage or other error.\n";
}

}  // namespace kestrow::console
