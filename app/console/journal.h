// The journal of --journal: every result appended as a JSON line when it is
// told, read back on the next run so that unchanged archives are not checked
// again, and read by --merge.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/check_events.h"
#include "engine/remembered_results.h"
#include "output/journal_file.h"

namespace kestrow::console {

// Hands every result line of `file` to `take`, in order; a line that is no
// result (a torn last line, a summary, a foreign line) is passed over. A
// missing file has none when `missing_ok`, and is an error otherwise. Throws
// std::runtime_error naming the file when it cannot be read.
void for_each_result(const std::string& file, bool missing_ok,
                     const std::function<void(engine::CheckResult&)>& take);

// The verdicts the `files` hold, ready to recall; a path's last line counts.
// A missing file holds none.
void remember_journals(const std::vector<std::string>& files,
                       engine::RememberedResults& remembered);

// Appends each result that was not recalled to a journal, then hands it on.
class JournalEvents final : public engine::ResultEvents {
public:
    // `next` must outlive these events.
    JournalEvents(const std::string& file, engine::CheckEvents& next)
        : journal_(file), next_(next) {}
    void result(const engine::CheckResult& result) override;

private:
    output::JournalFile journal_;
    engine::CheckEvents& next_;
};

}  // namespace kestrow::console
