// Names for the file a new content is written to before it replaces its target.
#pragma once

#include <string>

namespace kestrow::output {

// How many names ReplacingFile tries before it gives up.
inline constexpr int kTemporaryNameAttempts = 100;

// A fresh random name in `folder` (which ends in a separator, or is empty for
// the current folder): FOLDER.kestrow-NUMBER.tmp.
std::string temporary_name(const std::string& folder);

}  // namespace kestrow::output
