// The texts the programs show, in the user's language. Every text is written
// in the sources in English, as tr("...") (tr_noop("...") in a table) or,
// where one English text needs two translations, trc("context", "..."); a
// text with a count, trn("{count} file", "{count} files", count) (the form
// for the count as the language's catalogue has its plural rule);
// tools/update-pot collects them into
// po/kestrow.pot. A text's variable parts are named placeholders, "{path}",
// filled in with fill() after the text is translated.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace kestrow::i18n {

// Shows the texts of the shipped catalogue for `language` ("ja", "ja_JP":
// the language part counts when no catalogue has the whole), or English for
// a language that has none. Called once, before any thread uses tr().
// Returns whether a catalogue was taken.
bool use_language(std::string_view language);

// The language chosen by use_language(): "ja", or "" for English.
std::string_view language_in_use();

// Marks `english` as a text to translate where it is written, in a table,
// for tr() to translate where it is shown.
constexpr const char* tr_noop(const char* english) {
    return english;
}

// `english` in the language in use; `english` itself where the catalogue has
// no translation.
std::string tr(const char* english);
std::string trc(const char* context, const char* english);

// The translation of the text with the English forms `one` (for 1) and
// `many` (for every other count) in the form for `n`; in English, or where
// the catalogue has no translation, `one` or `many`. The count itself is
// still to be filled in.
std::string trn(const char* one, const char* many, unsigned long n);
std::string trnc(const char* context, const char* one, const char* many, unsigned long n);

// `text` with every "{name}" replaced by its value; an unknown name is left.
std::string fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values);

}  // namespace kestrow::i18n
