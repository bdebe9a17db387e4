// The command line of kestrow-check.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrow::console {

struct Options {
    enum class Action { Check, Help, Version };
    Action action = Action::Check;
    std::string mask = "*.lzh";
    bool sub_dirs = true;
    unsigned jobs = 1;
    bool quiet = false;
    std::vector<std::string> paths;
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

inline constexpr const char* kUsage = "Usage: kestrow-check [options] PATH...";

// Parses the arguments after the program name the way getopt_long does
// (short options bundle, long ones may be abbreviated, "--" ends the options;
// options and paths may be mixed). `default_jobs` is used without -j.
// Throws UsageError.
Options parse_options(const std::vector<std::string>& args, unsigned default_jobs);

// The text of --help.
std::string help_text();

}  // namespace kestrow::console
