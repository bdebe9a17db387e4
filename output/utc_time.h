// Times as the JSON Lines output writes them: UTC, to the nanosecond, in the
// form of RFC 3339 ("2026-12-17T15:42:43.123456789Z").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrow::output {

// `ns` nanoseconds since 1970-01-01 00:00 UTC as text.
std::string utc_time_text(std::int64_t ns);

// The text utc_time_text writes, back to nanoseconds; nothing for any other text.
std::optional<std::int64_t> utc_time_ns(std::string_view text);

}  // namespace kestrow::output
