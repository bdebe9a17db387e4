// A journal: a file that results are appended to as lines, each in one write,
// so that a program killed at any moment leaves at most its last line torn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrow::output {

class JournalFile {
public:
    // Opens `path` for appending, made when missing. When its last line is
    // torn (the file does not end in a line feed), a line feed is written
    // first: the torn line stays a line of its own, which readers pass over.
    // Throws OutputError (Create, Write).
    explicit JournalFile(const std::string& path);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Appends `line` (ended by its line feed) in one write. Throws OutputError (Write).
    void append(std::string_view line);

private:
    std::string path_;
    std::intptr_t file_;  // the descriptor (on Windows the HANDLE)
};

}  // namespace kestrow::output
