/*
 * Matches a codeset name against known spellings once hyphens, underscores and case are gone:
 * "Shift_JIS" becomes "SHIFTJIS".
 */
#include "engine/host_text_rules.h"

#include <string>

namespace kestrow::engine {

bool is_shift_jis_codeset(std::string_view codeset) {
    std::string name;
    for (char c : codeset) {
        if (c == '-' || c == '_') continue;
        // Folded by hand, independent of the locale.
        name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name == "SHIFTJIS" || name == "SJIS" || name == "CP932" || name == "MS932" ||
           name == "WINDOWS31J" || name == "SHIFTJISX0213";
}

}  // namespace kestrow::engine
