/*
 * Turns locale settings into the name of a shipped catalogue, or "" for English.
 * environment_language settles on one locale and, unless that is C or POSIX, tries the LANGUAGE
 * entries before it. catalogue_for judges both kinds of name, and where it gives nothing the
 * search goes on.
 */
#include "i18n/language.h"

#include <optional>
#include <string_view>

#include "i18n/shipped_catalogues.h"

namespace kestrow::i18n {
namespace {

// "ja_JP.UTF-8@cjknarrow" → "ja_JP"
std::string_view without_codeset(std::string_view locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

bool names_c_locale(std::string_view locale) {
    const std::string_view name = without_codeset(locale);
    return name.empty() || name == "C" || name == "POSIX";
}

// The shipped catalogue's name for `locale`, "" for English, nothing when
// neither fits.
std::optional<std::string> catalogue_for(std::string_view locale) {
    const std::string_view name = without_codeset(locale);
    const std::string_view language = name.substr(0, name.find('_'));
    if (language == "en") return std::string();
    // The full name goes through all catalogues before the bare language does, so for "pt_BR" a
    // "pt_BR" catalogue wins over a "pt" one.
    for (const std::string_view candidate : {name, language}) {
        for (const ShippedCatalogue& c : shipped_catalogues()) {
            if (c.language == candidate) return std::string(candidate);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string environment_language(const Environment& environment, Unset unset) {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // With no variable set `locale` is empty, which counts as C; LANGUAGE is then not looked at.
    if (names_c_locale(locale)) return unset == Unset::Japanese ? "ja" : "";

    const char* list = environment("LANGUAGE");
    std::string_view rest = list == nullptr ? "" : list;
    while (!rest.empty()) {
        const std::size_t end = rest.find(':');
        // English gives an empty string, not nothing, so an "en" entry ends the search here.
        if (const std::optional<std::string> found = catalogue_for(rest.substr(0, end)))
            return *found;
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return catalogue_for(locale).value_or("");
}

}  // namespace kestrow::i18n
