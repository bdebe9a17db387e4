// A command line handed over as one text (as some platforms do), split into
// its words: the program's name, then the arguments.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::engine {

class CommandLine {
public:
    // Splits `line`: bytes 0x01-0x20 outside double quotation marks separate
    // words (a run of them counts as one); before each word, separators and
    // pairs of quotation marks standing together are skipped; a quotation
    // mark opens a stretch up to the next one (or the end) whose separators
    // belong to the word, and the marks are dropped; there is no escape. A
    // word that comes out empty (a lone quotation mark at the end) ends the
    // line. The first word is the program's name.
    explicit CommandLine(std::string_view line);

    // The number of arguments after the program's name.
    std::size_t count() const { return words_.empty() ? 0 : words_.size() - 1; }

    // Word n: 0 is the program's name; beyond count() the empty text.
    std::string argument(std::size_t n) const { return n < words_.size() ? words_[n] : ""; }

    // The arguments after the program's name.
    std::vector<std::string> arguments() const;

private:
    std::vector<std::string> words_;
};

}  // namespace kestrow::engine
