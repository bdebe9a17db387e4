#include "app/console/journal.h"

#include <cerrno>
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
    std::string line;
    while (lines.next(line)) {
        if (std::optional<engine::CheckResult> result = parse_result_line(line)) take(*result);
    }
}

void remember_journals(const std::vector<std::string>& files,
                       engine::RememberedResults& remembered) {
    for (const std::string& file : files) {
        for_each_result(file, true, [&](engine::CheckResult& result) {
            // Only a verdict on an archive whose stamp was known can be recalled.
            remembered.add(result.path, result.stamp.value_or(engine::FileStamp{}),
                           result.stamp ? result.verdict : engine::Verdict::unreadable,
                           result.reason);
        });
    }
    remembered.seal();
}

void JournalEvents::result(const engine::CheckResult& result) {
    if (!result.recalled) journal_.append(result_line(result));
    next_.result(result);
}

}  // namespace kestrow::console
