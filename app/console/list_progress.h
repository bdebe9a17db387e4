// How far the check of a --files-from list has come, as the progress line
// tells it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kestrow::console {

struct ListProgress {
    std::size_t read = 0;              // entries read from the list so far
    std::size_t taken = 0;             // of them, handed to the check
    std::optional<std::size_t> total;  // the list's entries, when counted before
};

// "1500 of 6000 (25%), 0:42 left" when the total is known, the time
// left reckoned from the `seconds` the first entries took; "1500 listed so
// far" otherwise; the empty text before any entry was read.
std::string list_progress_text(const ListProgress& list, double seconds);

// `seconds` as "M:SS", or "H:MM:SS" from an hour on (rounded up to a whole second).
std::string clock_text(double seconds);

}  // namespace kestrow::console
