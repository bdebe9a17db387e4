#include "engine/host_text_rules.h"

#include <langinfo.h>

#include <string>

namespace kestrow::engine {

bool is_shift_jis_codeset(std::string_view codeset) {
    std::string name;
    for (char c : codeset) {
        if (c == '-' || c == '_') continue;
        name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name == "SHIFTJIS" || name == "SJIS" || name == "CP932" || name == "MS932" ||
           name == "WINDOWS31J" || name == "SHIFTJISX0213";
}

TextRules host_text_rules() {
    TextRules rules;
    rules.style = PathStyle::Posix;
    rules.lead_byte =
        is_shift_jis_codeset(nl_langinfo(CODESET)) ? shift_jis_lead_byte : no_lead_byte;
    return rules;
}

}  // namespace kestrow::engine
