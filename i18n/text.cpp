/*
 * Looks up English texts in one process-wide catalogue and falls back to the English when there is
 * no catalogue or no entry. use_language() picks that catalogue from the shipped ones. The tr
 * functions only read it, without a lock, so the choice must be finished before other threads
 * translate. fill() uses none of this state.
 */
#include "i18n/text.h"

#include <algorithm>
#include <optional>

#include "i18n/mo_catalogue.h"
#include "i18n/shipped_catalogues.h"

namespace kestrow::i18n {
namespace {

struct InUse {
    std::string_view language;
    std::optional<MoCatalogue> catalogue;
};

InUse& in_use() {
    static InUse state;
    return state;
}

const ShippedCatalogue* shipped(std::string_view language) {
    for (const ShippedCatalogue& c : shipped_catalogues()) {
        if (c.language == language) return &c;
    }
    return nullptr;
}

std::string translated(const std::string& original, const char* english) {
    const std::optional<MoCatalogue>& catalogue = in_use().catalogue;
    if (catalogue) {
        if (const std::optional<std::string_view> text = catalogue->find(original))
            return std::string(*text);
    }
    return english;
}

// `original_one` is `one` as the catalogue holds it, with its context.
std::string translated_plural(const std::string& original_one, const char* one, const char* many,
                              unsigned long n) {
    const std::optional<MoCatalogue>& catalogue = in_use().catalogue;
    if (catalogue) {
        if (const std::optional<std::string_view> text =
                catalogue->find_plural(original_one, many, n))
            return std::string(*text);
    }
    return n == 1 ? one : many;
}

}  // namespace

bool use_language(std::string_view language) {
    const ShippedCatalogue* found = shipped(language);
    // "ja_JP" is cut to "ja"; without a '_', find() gives npos and the whole name is looked up
    // again.
    if (found == nullptr) found = shipped(language.substr(0, language.find('_')));
    InUse& state = in_use();
    // Cleared before the checks, so a failed call leaves English in use, not the previous
    // language.
    state = {};
    if (found == nullptr) return false;
    state.catalogue = MoCatalogue::read(found->bytes);
    // Takes the catalogue's name, not the caller's: "ja_JP" served by "ja" reports "ja".
    if (state.catalogue) state.language = found->language;
    return state.catalogue.has_value();
}

std::string_view language_in_use() {
    return in_use().language;
}

std::string tr(const char* english) {
    return translated(english, english);
}

std::string trc(const char* context, const char* english) {
    // A .mo file keys such a text as context, byte 4, text. The fallback is the bare English, so
    // the context is not shown.
    return translated(std::string(context) + '\x04' + english, english);
}

std::string trn(const char* one, const char* many, unsigned long n) {
    return translated_plural(one, one, many, n);
}

std::string trnc(const char* context, const char* one, const char* many, unsigned long n) {
    return translated_plural(std::string(context) + '\x04' + one, one, many, n);
}

std::string fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        // Also reached when a '{' is never closed: the rest is then copied as it stands.
        if (close == std::string_view::npos) break;
        result += text.substr(at, open - at);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const auto& v) { return v.first == name; });
        result += value == values.end() ? text.substr(open, close + 1 - open) : value->second;
        // Continues behind the placeholder, so braces inside a value are not expanded. In "{count}
        // files", open is 0, close 6, and `at` becomes 7.
        at = close + 1;
    }
    result += text.substr(at);
    return result;
}

}  // namespace kestrow::i18n
