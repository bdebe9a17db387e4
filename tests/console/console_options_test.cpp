/*
 * Checks how parse_options turns an argument list and a default number of jobs into an Options, or
 * refuses it with a UsageError. Three tests cover accepted command lines: spellings and defaults
 * first, then lists, journals and merging, then the salvage size limit. The last test feeds in
 * refused lines and compares the whole message, so a change of wording in the parser fails here
 * too. The tests share no state, since each call parses its own list from the start.
 */
#include "app/console/console_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace kestrow::console {
namespace {

using Args = std::vector<std::string>;

TEST(ConsoleOptions, DefaultsAndEverySpelling) {
    const Options plain = parse_options({"dir"}, 8);
    EXPECT_EQ(plain.action, Options::Action::Check);
    EXPECT_EQ(plain.mask, "*.lzh");
    EXPECT_TRUE(plain.sub_dirs);
    EXPECT_EQ(plain.jobs, 8u);
    EXPECT_FALSE(plain.quiet);
    EXPECT_EQ(plain.paths, Args{"dir"});
    // A default of 0 jobs is raised to 1, the lowest number that -j itself accepts.
    EXPECT_EQ(parse_options({"dir"}, 0).jobs, 1u);

    struct Case {
        Args args;
        std::string mask;
        unsigned jobs;
    };
    // The default passed in is 8, so a row expecting 8 jobs or "*.lzh" shows an option left unset.
    // In a bundle, a letter that takes a value uses up the rest: "-qj4" is -q, then -j with "4".
    // An abbreviation must fit one option only: "--job" can only be --jobs, while "--jo" would
    // also fit --journal. An empty mask counts as a given value and does not fall back to "*.lzh".
    const Case cases[] = {
        {{"-m", "*.*", "d"}, "*.*", 8},
        {{"-m*.lha", "d"}, "*.lha", 8},
        {{"--mask", "*", "d"}, "*", 8},
        {{"--mask=", "d"}, "", 8},
        {{"-j", "3", "d"}, "*.lzh", 3},
        {{"-j1", "d"}, "*.lzh", 1},
        {{"--jobs", "2", "d"}, "*.lzh", 2},
        {{"--jobs=16", "d"}, "*.lzh", 16},
        {{"d", "-m", "x.Lzh"}, "x.Lzh", 8},
        // Bundled short options and abbreviated long ones.
        {{"-qj4", "d"}, "*.lzh", 4},
        {{"-qm*.*", "d"}, "*.*", 8},
        {{"--ma=*.*", "--job", "2", "d"}, "*.*", 2},
        {{"--ma", "", "d"}, "", 8},
    };
    for (const Case& c : cases) {
        const Options options = parse_options(c.args, 8);
        EXPECT_EQ(options.mask, c.mask);
        EXPECT_EQ(options.jobs, c.jobs);
        // Comparing the whole list shows that an option's separate value, such as the "3" after
        // "-j", was not also taken as a path.
        EXPECT_EQ(options.paths, Args{"d"});
    }

    // After "--" nothing is an option any more, so "-m" needs no value here and "--quiet" stays a
    // path.
    const Options flags = parse_options({"-q", "--no-subdirs", "a", "--", "-m", "--quiet"}, 1);
    EXPECT_TRUE(flags.quiet);
    EXPECT_FALSE(flags.sub_dirs);
    EXPECT_EQ(flags.paths, (Args{"a", "-m", "--quiet"}));
    // A lone "-" and an empty argument are paths, not unknown options.
    EXPECT_EQ(parse_options({"-", ""}, 1).paths, (Args{"-", ""}));
    // Help and version need no PATH, although "-q" alone is refused for lacking one.
    EXPECT_EQ(parse_options({"--help"}, 1).action, Options::Action::Help);
    EXPECT_EQ(parse_options({"--version"}, 1).action, Options::Action::Version);
    EXPECT_EQ(parse_options({"--vers"}, 1).action, Options::Action::Version);
    EXPECT_FALSE(parse_options({"--no", "d"}, 1).sub_dirs);
    // Options are still read after a path, and -q is recorded even though -h follows it in the
    // same bundle.
    EXPECT_TRUE(parse_options({"d", "-qh"}, 1).quiet);

    const Options saves = parse_options(
        {"--save-all", "all.txt", "--save-ok=ok.txt", "--save-n", "ng.txt", "--del", "x.sh", "d"},
        1);
    EXPECT_EQ(saves.save_all, "all.txt");
    EXPECT_EQ(saves.save_ok, "ok.txt");
    EXPECT_EQ(saves.save_ng, "ng.txt");
    EXPECT_EQ(saves.del_bat, "x.sh");
    EXPECT_EQ(saves.paths, Args{"d"});
    // The output files stay unset, rather than holding an empty name, when no option gives them.
    EXPECT_FALSE(plain.save_all || plain.save_ok || plain.save_ng || plain.del_bat);
}

TEST(ConsoleOptions, ListsFormatsJournalsAndMerging) {
    const Options plain = parse_options({"d"}, 1);
    EXPECT_FALSE(plain.files_from || plain.null_ended || plain.journal);
    EXPECT_EQ(plain.format, Options::Format::plain);
    EXPECT_TRUE(plain.recall.empty());

    // A list alone needs no PATH; "-" is a path name to the options.
    const Options listed = parse_options({"--files-from", "-", "-0"}, 1);
    EXPECT_EQ(listed.files_from, "-");
    EXPECT_TRUE(listed.null_ended);
    EXPECT_TRUE(listed.paths.empty());
    // --null is the long spelling of -0.
    EXPECT_TRUE(parse_options({"--files-from=l", "--null"}, 1).null_ended);

    const Options journal =
        parse_options({"--format=jsonl", "--journal", "j", "--recall", "a", "--recall=b", "d"}, 1);
    EXPECT_EQ(journal.format, Options::Format::jsonl);
    EXPECT_EQ(journal.journal, "j");
    // --recall may be repeated; its values add up in the order given instead of the last one
    // winning.
    EXPECT_EQ(journal.recall, (Args{"a", "b"}));
    EXPECT_EQ(parse_options({"--format", "plain", "d"}, 1).format, Options::Format::plain);

    // With --merge the PATHs are journals.
    const Options merge = parse_options({"--merge", "j1", "j2", "--save-ng", "ng.txt"}, 1);
    EXPECT_EQ(merge.action, Options::Action::Merge);
    EXPECT_EQ(merge.paths, (Args{"j1", "j2"}));
    EXPECT_EQ(merge.save_ng, "ng.txt");
    // --help wins over an earlier --merge, and the missing journals are then no error.
    EXPECT_EQ(parse_options({"--merge", "--help"}, 1).action, Options::Action::Help);
}

TEST(ConsoleOptions, SalvageFolderAndLimit) {
    EXPECT_FALSE(parse_options({"d"}, 1).salvage);
    const Options salvage = parse_options({"--salvage", "out", "d"}, 1);
    EXPECT_EQ(salvage.salvage, "out");
    // No limit is different from a limit of 0, which the table below accepts as a real value.
    EXPECT_FALSE(salvage.salvage_limit);
    // The suffixes are powers of 1024, so "3M" is 3 * 1048576 = 3145728. The last two rows sit at
    // the edge of 64 bits: 16777215T is 2^64 - 2^40 and still fits, while 16777216T would be
    // exactly 2^64 and is refused in the next test.
    const std::pair<const char*, std::uint64_t> sizes[] = {
        {"0", 0},
        {"1000", 1000},
        {"1K", 1024},
        {"3M", 3u << 20},
        {"2G", 2ull << 30},
        {"1T", 1ull << 40},
        {"16777215T", 16777215ull << 40},
        {"18446744073709551615", UINT64_MAX},
    };
    for (const auto& [text, bytes] : sizes) {
        // --salvage is given along with the limit because a limit without it is an error.
        EXPECT_EQ(parse_options({"--salvage=out", "--salvage-limit", text, "d"}, 1).salvage_limit,
                  bytes)
            << text;
    }
}

TEST(ConsoleOptions, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        Args args;
        std::string message;
    };
    // Messages name an option in full even when it was abbreviated: "--job" without a value is
    // reported as --jobs. For a bundle they name the single letter at fault, so "-qx" gives '-x'.
    // In "-jq" the q is the value of -j, not a second option. "--save" leaves out the two salvage
    // options, which "--s" still matches.
    const Case cases[] = {
        {{}, "no PATH given"},
        {{"-q"}, "no PATH given"},
        {{"-x", "d"}, "unknown option '-x'"},
        {{"--subdirs", "d"}, "unknown option '--subdirs'"},
        {{"d", "-m"}, "option -m needs a value"},
        {{"d", "--jobs"}, "option --jobs needs a value"},
        {{"-j0", "d"}, "invalid number of jobs '0' (expected 1 to 256)"},
        {{"-j", "two", "d"}, "invalid number of jobs 'two' (expected 1 to 256)"},
        {{"-j", "4x", "d"}, "invalid number of jobs '4x' (expected 1 to 256)"},
        {{"--jobs=-1", "d"}, "invalid number of jobs '-1' (expected 1 to 256)"},
        {{"-j999", "d"}, "invalid number of jobs '999' (expected 1 to 256)"},
        {{"-jq", "d"}, "invalid number of jobs 'q' (expected 1 to 256)"},
        {{"-qx", "d"}, "unknown option '-x'"},
        {{"--quiet", "-xq", "d"}, "unknown option '-x'"},
        {{"--quiet=yes", "d"}, "option '--quiet' doesn't allow a value"},
        {{"--s", "f", "d"},
         "option '--s' is ambiguous; possibilities: '--save-all' '--save-ok' '--save-ng' "
         "'--salvage' '--salvage-limit'"},
        {{"--save-o=f", "--save", "d"},
         "option '--save' is ambiguous; possibilities: '--save-all' '--save-ok' '--save-ng'"},
        {{"d", "--save-all"}, "option --save-all needs a value"},
        {{"d", "--job"}, "option --jobs needs a value"},
        {{"--jo", "2", "d"}, "option '--jo' is ambiguous; possibilities: '--jobs' '--journal'"},
        {{"--format=json", "d"}, "invalid format 'json' (expected 'plain' or 'jsonl')"},
        {{"--merge"}, "no JOURNAL given to merge"},
        {{"--merge", "j", "--journal", "k"},
         "--merge takes no --files-from, --journal or --recall"},
        {{"--merge", "j", "--files-from", "-"},
         "--merge takes no --files-from, --journal or --recall"},
        {{"d", "-qm"}, "option -m needs a value"},
        {{"--salvage-limit", "1M", "d"}, "--salvage-limit needs --salvage"},
        {{"--salvage=s", "--salvage-limit", "1.5M", "d"},
         "invalid size '1.5M' (expected bytes, or a number with K, M, G or T)"},
        {{"--salvage=s", "--salvage-limit", "M", "d"},
         "invalid size 'M' (expected bytes, or a number with K, M, G or T)"},
        {{"--salvage=s", "--salvage-limit", "2MB", "d"},
         "invalid size '2MB' (expected bytes, or a number with K, M, G or T)"},
        {{"--salvage=s", "--salvage-limit", "-1", "d"},
         "invalid size '-1' (expected bytes, or a number with K, M, G or T)"},
        {{"--salvage=s", "--salvage-limit", "16777216T", "d"},
         "invalid size '16777216T' (expected bytes, or a number with K, M, G or T)"},
    };
    for (const Case& c : cases) {
        try {
            parse_options(c.args, 1);
            // Without this line a command line that is wrongly accepted would pass unnoticed, as
            // the comparison below runs only after a throw. It records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const UsageError& error) {
            // The expected message is a std::string, so the texts are compared, not pointers.
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace kestrow::console
