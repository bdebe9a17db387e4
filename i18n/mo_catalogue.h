// A compiled message catalogue (GNU .mo bytes) and the look-up of its texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "i18n/plural_rule.h"

namespace kestrow::i18n {

// One original text and its translation, as the catalogue holds them. A text
// with a context is held as "context\x04text".
struct CatalogueEntry {
    std::string_view original;
    std::string_view translation;
};

class MoCatalogue {
public:
    // Reads `bytes` (which must outlive the object); nothing when they are not
    // a well-formed catalogue: a wrong magic number, or a table or text past
    // their end.
    static std::optional<MoCatalogue> read(std::span<const unsigned char> bytes);

    // The translation of `original` (with its context, as CatalogueEntry
    // holds it); nothing when the catalogue has none or an empty one.
    std::optional<std::string_view> find(std::string_view original) const;

    // The translation of the text whose English forms are `one` and `many`
    // (with its context, as CatalogueEntry holds it), in the form the
    // catalogue's plural rule gives for `n`; nothing when the catalogue has
    // none, or not that form.
    std::optional<std::string_view> find_plural(std::string_view one, std::string_view many,
                                                unsigned long n) const;

    // Every entry but the header, sorted by original text.
    const std::vector<CatalogueEntry>& entries() const { return entries_; }

    // The header's value of `field` ("Language"), when it has one.
    std::optional<std::string_view> header_field(std::string_view field) const;

private:
    std::vector<CatalogueEntry> entries_;
    std::string_view header_;
    PluralRule plural_rule_;
};

}  // namespace kestrow::i18n
