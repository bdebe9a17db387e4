/*
 * Splits one text into words in a single pass and keeps them for the accessors.
 */
#include "engine/command_line.h"

namespace kestrow::engine {
namespace {

bool is_separator(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x01 && byte <= 0x20;
}

}  // namespace

CommandLine::CommandLine(std::string_view line) {
    // A NUL byte ends the line, as it ends a C string.
    line = line.substr(0, line.find('\0'));
    std::size_t at = 0;
    while (true) {
        while (true) {
            while (at < line.size() && is_separator(line[at]))
                ++at;
            // at stays within line.size(), so substr cannot throw. The line p "" "b c"d gives the
            // words p and b cd.
            if (line.substr(at, 2) != "\"\"") break;
            at += 2;
        }
        std::string word;
        bool quoted = false;
        for (; at < line.size() && (quoted || !is_separator(line[at])); ++at) {
            if (line[at] == '"') {
                quoted = !quoted;
            } else {
                word += line[at];
            }
        }
        // The end of the text arrives here too, as an empty word.
        if (word.empty()) break;
        words_.push_back(std::move(word));
    }
}

std::vector<std::string> CommandLine::arguments() const {
    // With no words, begin() + 1 would pass the end.
    if (words_.empty()) return {};
    return {words_.begin() + 1, words_.end()};
}

}  // namespace kestrow::engine
