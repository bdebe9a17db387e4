// A check's result as one JSON line: what --format=jsonl prints and what a
// journal holds, and such a line read back.
//
// {"path":"a.lzh","verdict":"ng","reason":"CRC mismatch in \"x.txt\"","member":"x.txt",
//  "size":1234,"mtime":"2026-12-17T15:42:43.123456789Z","seconds":0.001234}
//
// verdict: ok, ng, not-found or unreadable; reason (ng, unreadable) and member
// (ng, when the reason names one) where there is one; absolute (ng, when the
// path is relative): the path a delete command names; size and mtime when the
// path names a file; seconds: how long its check took; recalled: true when
// the verdict was taken from a journal; folder: true for a folder that could
// not be read. Texts that are not valid UTF-8 come with their exact bytes in
// "NAME_bytes" (see output/json_line.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/check_events.h"
#include "output/json_line.h"

namespace kestrow::console {

struct Counts;

// The member an ng reason names ("CRC mismatch in "a.txt"" names a.txt, its
// control bytes written as \xNN), or the empty text.
std::string reason_member(std::string_view reason);

// `result` as a JSON line, ended by a line feed.
std::string result_line(const engine::CheckResult& result);

// A line result_line wrote (without its line end), back to a result; nothing
// for any other line (a torn one, a summary).
std::optional<engine::CheckResult> parse_result_line(std::string_view line);

// As parse_result_line, into `result`, with `fields` to read the line: both
// keep their memory from line to line. False for a line that is no result.
// A line in the form result_line writes is read by read_written_line, any
// other by read_any_result_line.
bool read_result_line(std::string_view line, output::JsonFields& fields,
                      engine::CheckResult& result);

// As read_result_line, by the general JSON reading alone: fields in any
// order, escapes, spaces, "NAME_bytes" texts.
bool read_any_result_line(std::string_view line, output::JsonFields& fields,
                          engine::CheckResult& result);

// The closing line of --format=jsonl: {"summary":{"checked":N,"ok":N,...}}.
std::string summary_line(const Counts& counts, double seconds, bool interrupted);

}  // namespace kestrow::console
