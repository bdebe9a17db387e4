/*
 * Turns the command line's arguments into an Options value and builds the usage and help texts.
 * parse_options walks the arguments with getopt_long, stores each option in its field and checks
 * combinations only after the walk, when the whole line is known. Values with a limited choice go
 * through parse_jobs and parse_format. When getopt_long refuses an argument, the message is worked
 * out afresh from that argument and the option table, and thrown as a UsageError. getopt_long
 * keeps its place in global variables, so two threads must not parse at the same time.
 */
#include "app/console/console_options.h"

#include <getopt.h>

#include <charconv>
#include <iterator>

#include "i18n/text.h"

namespace kestrow::console {

using i18n::fill;
using i18n::tr;

namespace {

// The range check in parse_jobs and its message both use this limit.
inline constexpr unsigned kMaxJobs = 256;

// Options that have no short form.
enum LongOnly : int {
    // Starts above every value of an unsigned char, so a long-only code cannot be mistaken for a
    // short option's letter or for the code 1 that marks a path.
    kNoSubdirs = 256,
    kVersion,
    kSaveAll,
    kSaveOk,
    kSaveNg,
    kDelBat,
    kFilesFrom,
    kFormat,
    kJournal,
    kMerge,
    kRecall,
};

// The null third member makes getopt_long return the fourth, so a long option with a short form
// shares its case in parse_options. The row of nulls must stay last: getopt_long and long_matches
// both stop there.
const option kLongOptions[] = {
    {"mask", required_argument, nullptr, 'm'},
    {"no-subdirs", no_argument, nullptr, kNoSubdirs},
    {"jobs", required_argument, nullptr, 'j'},
    {"quiet", no_argument, nullptr, 'q'},
    {"files-from", required_argument, nullptr, kFilesFrom},
    {"null", no_argument, nullptr, '0'},
    {"format", required_argument, nullptr, kFormat},
    {"journal", required_argument, nullptr, kJournal},
    {"merge", no_argument, nullptr, kMerge},
    {"recall", required_argument, nullptr, kRecall},
    {"save-all", required_argument, nullptr, kSaveAll},
    {"save-ok", required_argument, nullptr, kSaveOk},
    {"save-ng", required_argument, nullptr, kSaveNg},
    {"del-bat", required_argument, nullptr, kDelBat},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// "-": paths are handed over in order; ":": a missing value is told apart
// from an unknown option.
constexpr const char* kShortOptions = "-:hq0m:j:";

// from_chars skips no blanks and takes no sign, and `end` must reach the end of the text: "8x"
// stops at the x and is refused. An empty text or a number too big for unsigned comes back as an
// error, while 0 and 257 fail the range check.
unsigned parse_jobs(const std::string& text) {
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs) {
        throw UsageError(fill(tr("invalid number of jobs '{jobs}' (expected 1 to {most})"),
                              {{"jobs", text}, {"most", std::to_string(kMaxJobs)}}));
    }
    return jobs;
}

// The comparison is exact, so "JSONL" or an abbreviation is refused.
Options::Format parse_format(const std::string& text) {
    if (text == "plain") return Options::Format::plain;
    if (text == "jsonl") return Options::Format::jsonl;
    throw UsageError(
        fill(tr("invalid format '{format}' (expected 'plain' or 'jsonl')"), {{"format", text}}));
}

// The long options whose names start with what `arg` ("--name[=value]") names.
std::vector<const option*> long_matches(const std::string& arg) {
    // `arg` must start with "--". For "--jobs=4" the '=' is at 6, so 4 characters are taken:
    // "jobs". Without '=' the count stays huge, and substr takes all that is left.
    const std::string name = arg.substr(2, arg.find('=') - 2);
    std::vector<const option*> matches;
    for (const option* o = kLongOptions; o->name != nullptr; ++o) {
        // A full name stands alone, even if longer names begin with it. An abbreviation collects
        // every candidate: "--save" gives save-all, save-ok and save-ng, "--rec" only recall.
        if (name == o->name) return {o};
        if (std::string_view(o->name).starts_with(name)) matches.push_back(o);
    }
    return matches;
}

// The name an option with `value` is known by in messages: "-m" or "--jobs".
std::string option_name(int value, const std::string& arg) {
    // An abbreviated long option is told by its full name: "--jo" with the value 'j' becomes
    // "--jobs". For a bundle such as "-qj" the value alone names the letter, giving "-j".
    if (arg.starts_with("--")) {
        for (const option* o : long_matches(arg)) {
            if (o->val == value) return std::string("--") + o->name;
        }
    }
    return std::string("-") + static_cast<char>(value);
}

// Why getopt_long refused `arg`; `short_option` is the short option it
// refused, or 0 for a long one.
UsageError refused(const std::string& arg, int short_option) {
    const bool long_option = arg.starts_with("--");
    const std::vector<const option*> matches =
        long_option ? long_matches(arg) : std::vector<const option*>{};
    // For a value given to an option that takes none, getopt_long leaves that option's code in
    // optopt: "--quiet=1" comes with 'q'. Comparing the code keeps a refused short letter from
    // being blamed on a long option that `arg` happens to name.
    if (long_option && matches.size() == 1 && short_option == matches.front()->val) {
        return UsageError(fill(tr("option '--{option}' doesn't allow a value"),
                               {{"option", matches.front()->name}}));
    }
    if (short_option != 0) {
        return UsageError(fill(tr("unknown option '-{option}'"),
                               {{"option", std::string(1, static_cast<char>(short_option))}}));
    }
    // Reached only with a zero code, so the argument is a long option that is ambiguous or
    // unknown.
    if (matches.size() > 1) {
        std::string names;
        for (const option* o : matches)
            names += " '--" + std::string(o->name) + "'";
        // The message leaves the value out: "--save=a.txt" is told as "--save". Without '=' find
        // returns npos and the whole argument is kept.
        return UsageError(fill(tr("option '{option}' is ambiguous; possibilities:{names}"),
                               {{"option", arg.substr(0, arg.find('='))}, {"names", names}}));
    }
    return UsageError(fill(tr("unknown option '{option}'"), {{"option", arg}}));
}

}  // namespace

Options parse_options(const std::vector<std::string>& args, unsigned default_jobs) {
    Options options;
    // A default of 0 becomes 1, so there is at least one job.
    options.jobs = default_jobs < 1 ? 1 : default_jobs;

    // getopt_long wants writable char pointers and skips the first element, hence the copies and
    // the program name in front. `storage` must not grow or change once argv points into its
    // strings. Its order stays that of argv, because the leading "-" in kShortOptions stops
    // getopt_long from rearranging, so optind can index it after the loop.
    std::vector<std::string> storage = {"kestrow-check"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    // An earlier call may have thrown in the middle of a bundle, leaving getopt_long's hidden
    // position there. Zero clears that too.
    optind = 0;  // starts getopt_long afresh
    opterr = 0;  // messages are ours
    int code = 0;
    while ((code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1) {
        // The argument read last, needed for the messages. Inside a bundle such as "-xq" optind
        // may not have moved on yet, and this is then the argument before it.
        const std::string last = argv[optind - 1];
        switch (code) {
            // With the leading "-" in kShortOptions, each argument that is no option arrives under
            // code 1, so "a -q b" gives the paths a and b in that order.
            case 1:
                options.paths.emplace_back(optarg);
                break;
            // Parsing goes on after --help or --version, so a bad option further along still
            // throws; of the two, the later one wins.
            case 'h':
                options.action = Options::Action::Help;
                break;
            case kVersion:
                options.action = Options::Action::Version;
                break;
            case 'q':
                options.quiet = true;
                break;
            case kNoSubdirs:
                options.sub_dirs = false;
                break;
            case 'm':
                // A repeated option overwrites its earlier value; only --recall and the paths
                // collect.
                options.mask = optarg;
                break;
            case 'j':
                options.jobs = parse_jobs(optarg);
                break;
            case kSaveAll:
                // Even an empty value makes the optional set, and later tests ask only whether it
                // is set.
                options.save_all = optarg;
                break;
            case kSaveOk:
                options.save_ok = optarg;
                break;
            case kSaveNg:
                options.save_ng = optarg;
                break;
            case kDelBat:
                options.del_bat = optarg;
                break;
            case kFilesFrom:
                options.files_from = optarg;
                break;
            case '0':
                options.null_ended = true;
                break;
            case kFormat:
                options.format = parse_format(optarg);
                break;
            case kJournal:
                options.journal = optarg;
                break;
            case kRecall:
                options.recall.emplace_back(optarg);
                break;
            case kMerge:
                // Only the default action is replaced, so --help and --version win over --merge in
                // either order.
                if (options.action == Options::Action::Check)
                    options.action = Options::Action::Merge;
                break;
            case ':':
                // The BSD getopt_long (MinGW's) answers so too for a value
                // given to a long option that takes none.
                if (last.starts_with("--") && last.find('=') != std::string::npos) {
                    // A '=' means a value was given, even an empty one as in "--jobs=", so it
                    // cannot be one that is missing.
                    throw refused(last, optopt);
                }
                // optopt holds the code of the option left without its value: a final "--jobs" and
                // a final "-j" both give 'j', and option_name tells which was typed.
                throw UsageError(fill(tr("option {option} needs a value"),
                                      {{"option", option_name(optopt, last)}}));
            default:
                throw refused(last, optopt);
        }
    }
    // What follows "--" is paths only.
    options.paths.insert(options.paths.end(), std::next(storage.begin(), optind), storage.end());

    // Help and Version need no path, and a list given with --files-from may supply all of them.
    if (options.action == Options::Action::Check && options.paths.empty() && !options.files_from) {
        throw UsageError(tr("no PATH given"));
    }
    if (options.action == Options::Action::Merge) {
        if (options.paths.empty()) throw UsageError(tr("no JOURNAL given to merge"));
        // Here the paths are themselves the journals to read. The save options, --del-bat and
        // --format remain allowed, since merged results are told and saved like those of a check.
        if (options.files_from || options.journal || !options.recall.empty()) {
            throw UsageError(tr("--merge takes no --files-from, --journal or --recall"));
        }
    }
    return options;
}

// Has no line end: it serves as the first line of the help and also stands alone after a usage
// error.
std::string usage_line() {
    return tr("Usage: kestrow-check [options] PATH...");
}

// Option names and defaults are written out here, not taken from kLongOptions or Options, so a
// change there must be repeated in this text.
std::string help_text() {
    std::string text = usage_line() + "\n";
    text +=
        tr("  or:  kestrow-check [options] --files-from FILE [PATH...]\n"
           "  or:  kestrow-check [options] --merge JOURNAL...\n"
           "Checks LHA archives (.lzh and kin) for damage.\n"
           "A folder PATH is searched for files matching the mask (and its sub-folders);\n"
           "a file PATH is checked whatever its name.\n");
    text += "\n";
    text +=
        tr("Options:\n"
           "  -m, --mask MASK   files to check in folders, by extension (default \"*.lzh\";\n"
           "                    \"*.*\" checks every file)\n"
           "      --no-subdirs  do not search the folders below a folder PATH\n"
           "  -j, --jobs N      check N archives at once (default: number of processors);\n"
           "                    the output keeps the search order\n"
           "  -q, --quiet       print only damaged and missing paths\n");
    text +=
        tr("      --files-from FILE  check the paths listed in FILE too (\"-\": standard\n"
           "                    input), one per line, each taken as a PATH; read as the\n"
           "                    list comes, so results show while it is still written\n"
           "  -0, --null        the list's paths end with NUL (as find -print0 writes)\n"
           "      --format FORMAT  plain (default): \"PATH: OK\" lines; jsonl: one JSON\n"
           "                    object per path and a closing summary object\n");
    text +=
        tr("      --journal FILE   append each result to FILE as a JSON line; a path whose\n"
           "                    journal line still matches its size and modification time\n"
           "                    is not checked again: its verdict is told from FILE\n"
           "      --recall FILE    recall verdicts from FILE too, as from the journal\n"
           "                    (FILE is only read; may be given more than once)\n"
           "      --merge       the PATHs are journals (or jsonl outputs) of several runs:\n"
           "                    tell and save their results as one check's (a path's last\n"
           "                    line counts)\n");
    text +=
        tr("      --save-all FILE  after the check, write every path to FILE\n"
           "                    (and \"PATH:Not Found\" for a PATH that is missing)\n"
           "      --save-ok FILE   ... every sound archive\n"
           "      --save-ng FILE   ... every damaged archive\n"
           "                    (one path per line, each ended by CR LF, as the window saves)\n"
           "      --del-bat FILE   write a delete command for every damaged archive, by its\n"
           "                    absolute path: a batch file (del \"PATH\"), or a shell script\n"
           "                    when FILE ends in .sh (run it with: sh FILE)\n"
           "  -h, --help        show this help\n"
           "      --version     show the version\n");
    text += "\n";
    text +=
        tr("Output: one line per path, \"PATH: OK\", \"PATH: NG (reason)\" or \"PATH: Not "
           "Found\",\n"
           "and a summary on standard error. A FILE is replaced whole or left as it was;\n"
           "the folder of every FILE is checked before the scan. An empty PATH is not found.\n"
           "Ctrl-C stops the check: what was decided is printed and saved (again: at once).\n"
           "Exit status: 0 all sound, 1 something damaged, not found or unreadable,\n"
           "2 usage or other error, 130 interrupted.\n");
#ifdef _WIN32
    text += "\n";
    text +=
        tr("On a console every name shows; redirected, the output is UTF-8. List files\n"
           "are written in the ANSI code page, a batch file in the console's code page;\n"
           "a path the code page cannot carry is refused, naming the path.\n"
           "A --files-from list is read as UTF-8 (lines may end with CR LF).\n");
#endif
    return text;
}

}  // namespace kestrow::console
