// The quick reading of a result line in the very form result_line writes it:
// its fields in their order, texts without escapes. A journal of a million
// lines is read back in a fraction of the time the general JSON reading takes.
#pragma once

#include <optional>
#include <string_view>

#include "engine/check_events.h"

namespace kestrow::console {

// Reads `line` (without its line end) into `result` when it is in that form:
// what it reads is what the general reading (read_any_result_line) reads
// from the same line. False, with `result` partly filled, for every other
// line, which the general reading then decides: escapes, texts that are not
// valid UTF-8 (and their "_bytes"), other key orders or unknown keys, spaces,
// torn lines.
bool read_written_line(std::string_view line, engine::CheckResult& result);

// What read_written_line reads, its texts as views into the line.
struct WrittenFields {
    std::string_view path;
    engine::Verdict verdict = engine::Verdict::ok;
    std::string_view reason;
    std::string_view absolute;  // of an ng line only
    bool folder = false;
    std::optional<engine::FileStamp> stamp;
    double seconds = 0;
    bool recalled = false;
};
// As read_written_line, without copying a text: `fields` hold for as long as `line`.
bool read_written_fields(std::string_view line, WrittenFields& fields);

}  // namespace kestrow::console
