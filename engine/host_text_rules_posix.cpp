/*
 * Reads the locale's codeset on each call, so setlocale must come first for it to count.
 */
#include <langinfo.h>

#include "engine/host_text_rules.h"

namespace kestrow::engine {

TextRules host_text_rules() {
    TextRules rules;
    rules.style = PathStyle::Posix;
    rules.lead_byte =
        is_shift_jis_codeset(nl_langinfo(CODESET)) ? shift_jis_lead_byte : no_lead_byte;
    return rules;
}

}  // namespace kestrow::engine
