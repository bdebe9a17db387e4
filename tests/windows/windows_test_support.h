// Shared by the Windows tests: sample archives, Shift-JIS forms of the test
// names, and kestrow-check run on a list of arguments.
#pragma once

#include <string>
#include <vector>

#include "tests/engine/temp_tree.h"

namespace kestrow::windows_testing {

// The bytes of a bundled sample archive: a sound one and a damaged one.
std::string sound_archive();
std::string damaged_archive();

// `utf8` with the test names' characters 表, ソ and 能 written in Shift-JIS
// (second byte 0x5C); every other byte must be ASCII.
std::string shift_jis(const std::string& utf8);

// What kestrow-check printed, and its exit status.
struct ConsoleRun {
    int status = 0;
    std::string out;
    std::string err;
};
ConsoleRun run_checker(const std::vector<std::string>& args);

// The lines of `text`, each without its line break.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace kestrow::windows_testing
