#include "app/console/console_options.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(parse_options({"dir"}, 0).jobs, 1u);

    struct Case {
        Args args;
        std::string mask;
        unsigned jobs;
    };
    const Case cases[] = {
        {{"-m", "*.*", "d"}, "*.*", 8},     {{"-m*.lha", "d"}, "*.lha", 8},
        {{"--mask", "*", "d"}, "*", 8},     {{"--mask=", "d"}, "", 8},
        {{"-j", "3", "d"}, "*.lzh", 3},     {{"-j1", "d"}, "*.lzh", 1},
        {{"--jobs", "2", "d"}, "*.lzh", 2}, {{"--jobs=16", "d"}, "*.lzh", 16},
        {{"d", "-m", "x.Lzh"}, "x.Lzh", 8},
    };
    for (const Case& c : cases) {
        const Options options = parse_options(c.args, 8);
        EXPECT_EQ(options.mask, c.mask);
        EXPECT_EQ(options.jobs, c.jobs);
        EXPECT_EQ(options.paths, Args{"d"});
    }

    const Options flags = parse_options({"-q", "--no-subdirs", "a", "--", "-m", "--quiet"}, 1);
    EXPECT_TRUE(flags.quiet);
    EXPECT_FALSE(flags.sub_dirs);
    EXPECT_EQ(flags.paths, (Args{"a", "-m", "--quiet"}));
    EXPECT_EQ(parse_options({"-", ""}, 1).paths, (Args{"-", ""}));
    EXPECT_EQ(parse_options({"--help"}, 1).action, Options::Action::Help);
    EXPECT_EQ(parse_options({"--version"}, 1).action, Options::Action::Version);
}

TEST(ConsoleOptions, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        Args args;
        std::string message;
    };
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
    };
    for (const Case& c : cases) {
        try {
            parse_options(c.args, 1);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace kestrow::console
