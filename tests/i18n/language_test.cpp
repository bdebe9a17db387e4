/*
 * Runs environment_language over a table of variable settings, each row once with Unset::English
 * and once with Unset::Japanese. The two results differ only where no locale is set or the one
 * that counts is C or POSIX; a locale such as en_US.UTF-8 or ja_JP.UTF-8 gives the same answer
 * both ways.
 */
#include "i18n/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kestrow::i18n {
namespace {

struct LanguageCase {
    std::map<std::string, std::string> environment;
    std::string console;  // with Unset::English
    std::string window;   // with Unset::Japanese
};

// An empty result stands for English. The de_DE.UTF-8 row gives it even with Unset::Japanese,
// because a locale is set there, only one without a catalogue.
const LanguageCase kCases[] = {
    {{}, "", "ja"},
    {{{"LANG", "C"}}, "", "ja"},
    {{{"LANG", "POSIX"}}, "", "ja"},
    {{{"LANG", "C.UTF-8"}}, "", "ja"},
    {{{"LANG", ""}}, "", "ja"},
    {{{"LANG", "en_US.UTF-8"}}, "", ""},
    {{{"LANG", "ja_JP.UTF-8"}}, "ja", "ja"},
    {{{"LANG", "ja_JP.eucJP"}}, "ja", "ja"},
    {{{"LANG", "ja"}}, "ja", "ja"},
    {{{"LANG", "de_DE.UTF-8"}}, "", ""},
    // LC_ALL before LC_MESSAGES before LANG.
    {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "C"}}, "", "ja"},
    {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "", ""},
    {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja", "ja"},
    {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja", "ja"},
    {{{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, "ja", "ja"},
    // LANGUAGE: its first entry that is English or has a catalogue, but only
    // where the locale is not C.
    {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja"}}, "ja", "ja"},
    {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:ja_JP:en"}}, "ja", "ja"},
    {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en_US:ja"}}, "", ""},
    {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "fr:de"}}, "ja", "ja"},
    {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, "", "ja"},
    {{{"LC_ALL", "POSIX"}, {"LANGUAGE", "en"}}, "", "ja"},
};

TEST(LanguageTest, FollowsTheEnvironmentAsGettextDoes) {
    for (const LanguageCase& c : kCases) {
        std::string shown;
        for (const auto& [name, value] : c.environment)
            shown += name + "=" + value + " ";
        SCOPED_TRACE(shown);
        // Gives null for a variable that is not set and "" for one set to nothing, as getenv does.
        // The pointer leads into the case's own map, which outlives both calls below.
        const Environment environment = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(environment_language(environment, Unset::English), c.console);
        EXPECT_EQ(environment_language(environment, Unset::Japanese), c.window);
    }
}

}  // namespace
}  // namespace kestrow::i18n
