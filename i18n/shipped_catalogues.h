// The catalogues built into the program, one per po/LANGUAGE.po.
#pragma once

#include <span>
#include <string_view>

namespace kestrow::i18n {

struct ShippedCatalogue {
    std::string_view language;             // "ja", "pt_BR": the .po file's name
    std::span<const unsigned char> bytes;  // its compiled form (.mo)
};

// Sorted by language. Defined by the source the build generates.
std::span<const ShippedCatalogue> shipped_catalogues();

}  // namespace kestrow::i18n
