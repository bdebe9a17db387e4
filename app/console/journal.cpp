#include "app/console/journal.h"

#include <array>
#include <cerrno>
#include <span>
#include <stdexcept>
#include <string_view>

#include "app/console/input_file.h"
#include "app/console/line_reader.h"
#include "app/console/result_record.h"
#include "app/console/written_line.h"

namespace kestrow::console {

namespace {

// Hands every line of `file` to `take` as a view that holds until the next;
// a last line without its line end was torn by a run that ended in the
// middle of it, and is passed over. As for_each_result for a missing file.
template <class Take>
void for_each_line(const std::string& file, bool missing_ok, Take&& take) {
    InputFile input(file);
    if (input.missing() && !missing_ok) throw std::runtime_error(cannot_read(file, ENOENT));
    LineReader lines(input, '\n', false);
    std::string_view line;
    while (lines.next(line))
        take(line);
}

}  // namespace

void for_each_result(const std::string& file, bool missing_ok,
                     const std::function<void(engine::CheckResult&)>& take) {
    // Its fields and its result, their memory used again line after line.
    output::JsonFields fields;
    engine::CheckResult result;
    for_each_line(file, missing_ok, [&](std::string_view line) {
        if (read_result_line(line, fields, result)) take(result);
    });
}

void remember_journals(const std::vector<std::string>& files,
                       engine::RememberedResults& remembered) {
    // The table is sized once, for every line there is: growing it as it
    // fills would hold the old table and the new one, twice the size, at once.
    std::size_t lines = 0;
    for (const std::string& file : files) {
        InputFile input(file);
        lines += count_lines(input, '\n', false);
    }
    remembered.reserve(lines);
    // The results are added some at a time, so that their places in the
    // table are fetched together; a path is kept only as its key, and the
    // reasons keep their memory for the next.
    constexpr std::size_t kBatch = 16;
    std::array<std::string, kBatch> reasons;
    std::array<engine::RememberedResults::Record, kBatch> records;
    std::size_t held = 0;
    const auto add_held = [&] {
        remembered.add_all(std::span(records).first(held));
        held = 0;
    };
    const auto hold = [&](std::string_view path, engine::Verdict verdict, std::string_view reason,
                          const std::optional<engine::FileStamp>& stamp) {
        reasons[held].assign(reason);
        // Only a verdict on an archive whose stamp was known can be recalled.
        records[held] = {remembered.key_of(path), stamp.value_or(engine::FileStamp{}),
                         stamp ? verdict : engine::Verdict::unreadable, reasons[held]};
        if (++held == kBatch) add_held();
    };
    // A line in the writer's form is read as views into it, any other into a result.
    WrittenFields written;
    output::JsonFields fields;
    engine::CheckResult result;
    for (const std::string& file : files) {
        for_each_line(file, true, [&](std::string_view line) {
            if (read_written_fields(line, written)) {
                hold(written.path, written.verdict, written.reason, written.stamp);
            } else if (read_any_result_line(line, fields, result)) {
                hold(result.path, result.verdict, result.reason, result.stamp);
            }
        });
    }
    add_held();
}

void JournalEvents::result(const engine::CheckResult& result) {
    if (!result.recalled) journal_.append(result_line(result));
    next_.result(result);
}

}  // namespace kestrow::console
