// Which language the user asked for.
#pragma once

#include <functional>
#include <string>

namespace kestrow::i18n {

// What a program shows where the user set no language (the C or POSIX
// locale): the window is its Japanese self, the console speaks English.
enum class Unset { English, Japanese };

// The value of an environment variable, or null.
using Environment = std::function<const char*(const char*)>;

// The language of the messages as gettext chooses it from `environment`: the
// locale of LC_ALL, LC_MESSAGES or LANG (the first one set); where that is
// not C or POSIX, the first entry of LANGUAGE (a colon list) that is English
// or has a shipped catalogue comes first. "ja" for a Japanese catalogue, ""
// for English (also for a language with no catalogue).
std::string environment_language(const Environment& environment, Unset unset);

// The language for this user: on POSIX systems from the process's
// environment, on Windows the user's interface language.
std::string user_language(Unset unset);

}  // namespace kestrow::i18n
