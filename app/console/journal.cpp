#include "app/console/journal.h"

#include <array>
#include <cerrno>
#include <span>
#include <stdexcept>

#include "app/console/input_file.h"
#include "app/console/line_reader.h"
#include "app/console/result_record.h"

namespace kestrow::console {

void for_each_result(const std::string& file, bool missing_ok,
                     const std::function<void(engine::CheckResult&)>& take) {
    InputFile input(file);
    if (input.missing() && !missing_ok) throw std::runtime_error(cannot_read(file, ENOENT));
    // A last line without its line end was torn by a run that ended in the middle of it.
    LineReader lines(input, '\n', false);
    // One line, its fields and its result, their memory used again line after line.
    std::string_view line;
    output::JsonFields fields;
    engine::CheckResult result;
    while (lines.next(line)) {
        if (read_result_line(line, fields, result)) take(result);
    }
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
    for (const std::string& file : files) {
        for_each_result(file, true, [&](engine::CheckResult& result) {
            reasons[held].assign(result.reason);
            // Only a verdict on an archive whose stamp was known can be recalled.
            records[held] = {
                remembered.key_of(result.path), result.stamp.value_or(engine::FileStamp{}),
                result.stamp ? result.verdict : engine::Verdict::unreadable, reasons[held]};
            if (++held == kBatch) add_held();
        });
    }
    add_held();
}

void JournalEvents::result(const engine::CheckResult& result) {
    if (!result.recalled) journal_.append(result_line(result));
    next_.result(result);
}

}  // namespace kestrow::console
