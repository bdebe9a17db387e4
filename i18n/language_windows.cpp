#include <windows.h>

#include "i18n/language.h"
#include "platform/wide_text.h"

namespace kestrow::i18n {

// Windows always has an interface language: the user's, as the system shows
// its own texts in it.
std::string user_language(Unset) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                         LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return {};
    // "ja-JP" in the form the environment gives: "ja_JP".
    std::string locale = platform::narrow(name);
    for (char& c : locale) {
        if (c == '-') c = '_';
    }
    return environment_language(
        [&](const char* variable) {
            return std::string_view(variable) == "LANG" ? locale.c_str() : nullptr;
        },
        Unset::English);
}

}  // namespace kestrow::i18n
