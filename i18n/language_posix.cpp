/*
 * Chooses the user's language from the process's environment, read anew on each call.
 */
#include <cstdlib>

#include "i18n/language.h"

namespace kestrow::i18n {

std::string user_language(Unset unset) {
    return environment_language([](const char* name) { return std::getenv(name); }, unset);
}

}  // namespace kestrow::i18n
