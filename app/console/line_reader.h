// The lines of an InputFile, read in pieces of fixed size: memory does not
// grow with the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/input_file.h"

namespace kestrow::console {

// The lines a LineReader with the same `end` and `keep_unended` would give
// from where `input` stands to its end, counted in large reads. Throws as
// InputFile::read does.
std::size_t count_lines(InputFile& input, char end, bool keep_unended);

class LineReader {
public:
    // Lines end with `end` ('\n', or '\0' for lists as find -print0 writes
    // them). A last line without its end is a line when `keep_unended`, and
    // passed over otherwise (a journal's torn line).
    LineReader(InputFile& input, char end, bool keep_unended);

    // The next line, without its end; false when there is none. Throws as
    // InputFile::read does.
    bool next(std::string& line);
    // As next(std::string&), without a copy: `line` stays valid until the
    // next call.
    bool next(std::string_view& line);

private:
    InputFile& input_;
    char end_;
    bool keep_unended_;
    std::vector<char> buffer_;
    std::string gathered_;  // a line that goes on past the end of the buffer
    std::size_t start_ = 0;
    std::size_t filled_ = 0;
    bool at_end_ = false;
};

}  // namespace kestrow::console
