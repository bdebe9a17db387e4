// Verdicts remembered from an earlier run, so that an archive that has not
// changed since is not checked again.
#pragma once

#include <cstdint>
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
    // What a path is found by (a hash of its bytes, say): worked out once a
    // path, for prefetch() and recall().
    virtual std::uint64_t key_of(std::string_view path) const = 0;
    // The verdict last recorded for the path of `key` when it had `stamp`;
    // nothing when the path was not recorded, or has changed since (size or
    // modification time). Called by the checking thread only.
    virtual std::optional<Recalled> recall(std::uint64_t key, const FileStamp& stamp) const = 0;
    // A hint that the path of `key` is recalled soon: what recall() reads of
    // it is fetched into the processor's cache meanwhile (while its stamp is
    // looked up).
    virtual void prefetch(std::uint64_t) const {}
};

}  // namespace kestrow::engine
