// The command line of kestrow-check.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrow::console {

struct Options {
    // Merge: the PATHs are journals (or JSON Lines outputs) whose results are
    // told and saved as one check's.
    enum class Action { Check, Merge, Help, Version };
    enum class Format { plain, jsonl };
    Action action = Action::Check;
    std::string mask = "*.lzh";
    bool sub_dirs = true;
    unsigned jobs = 1;
    bool quiet = false;
    std::vector<std::string> paths;
    std::optional<std::string> files_from;  // more paths from this list ("-": standard input)
    bool null_ended = false;                // the list's paths end with NUL, not a line feed
    Format format = Format::plain;
    std::optional<std::string> journal;  // results appended to (and recalled from) this file
    std::vector<std::string> recall;     // more journals verdicts are recalled from
    // Files written after the check: the ALL, OK and NG lists, and the delete batch.
    std::optional<std::string> save_all;
    std::optional<std::string> save_ok;
    std::optional<std::string> save_ng;
    std::optional<std::string> del_bat;
};

// A command line that cannot be used; the message says why.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "Usage: kestrow-check [options] PATH..." in the language in use.
std::string usage_line();

// Parses the arguments after the program name the way getopt_long does
// (short options bundle, long ones may be abbreviated, "--" ends the options;
// options and paths may be mixed). `default_jobs` is used without -j.
// Throws UsageError.
Options parse_options(const std::vector<std::string>& args, unsigned default_jobs);

// The text of --help.
std::string help_text();

}  // namespace kestrow::console
