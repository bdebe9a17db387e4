#include "engine/host_text_rules.h"

namespace kestrow::engine {

// Paths are held in UTF-8, whatever the system's code page: no byte of a
// character is ever a separator, period or colon.
TextRules host_text_rules() {
    return {no_lead_byte, PathStyle::Windows};
}

}  // namespace kestrow::engine
