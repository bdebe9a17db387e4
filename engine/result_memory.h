// Verdicts remembered from an earlier run, so that an archive that has not
// changed since is not checked again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/check_events.h"

namespace kestrow::engine {

// A remembered verdict: ok or ng, with the archive test's reason for ng.
struct Recalled {
    Verdict verdict = Verdict::ok;
    std::string reason;
};

class ResultMemory {
public:
    virtual ~ResultMemory() = default;
    // The verdict last recorded for `path` when it had `stamp`; nothing when
    // the path was not recorded, or has changed since (size or modification time).
    // Called by the checking thread only.
    virtual std::optional<Recalled> recall(std::string_view path, const FileStamp& stamp) const = 0;
    // A hint that `path` is recalled soon: what recall() reads of it is
    // fetched into the processor's cache meanwhile (while its stamp is
    // looked up).
    virtual void prefetch(std::string_view) const {}
};

}  // namespace kestrow::engine
