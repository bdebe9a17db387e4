// The window's decisions are tested with the texts of the specified window:
// its Japanese ones.
#include "i18n/text.h"

namespace {

const bool kJapanese = kestrow::i18n::use_language("ja");

}  // namespace
