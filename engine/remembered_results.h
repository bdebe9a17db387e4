// A compact table of the verdicts of an earlier run: per path only a hash of
// its bytes, its stamp and whether it was ng (24 bytes a path); the reasons
// of ng paths, few as a rule, are kept apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result_memory.h"

namespace kestrow::engine {

// A 64-bit hash of `bytes`, the same on every run and every system.
std::uint64_t path_hash(std::string_view bytes);

class RememberedResults final : public ResultMemory {
public:
    // Records what a run told of `path`, later records overriding earlier
    // ones. Only ok and ng are remembered: a later not-found or unreadable
    // record forgets the path.
    void add(std::string_view path, const FileStamp& stamp, Verdict verdict,
             std::string_view reason = {});

    // Makes the table ready for recall(), once every record has been added.
    void seal();

    // After seal().
    std::optional<Recalled> recall(std::string_view path, const FileStamp& stamp) const override;

    // The paths remembered, after seal().
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t hash;
        std::uint64_t size;  // the top bit set: ng; the path is forgotten when it is all ones
        std::int64_t modified_ns;
    };
    struct Reason {
        std::uint64_t hash;
        std::string text;
    };
    static constexpr std::uint64_t kNg = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kForgotten = ~std::uint64_t{0};
    static constexpr int kDirectoryBits = 16;

    std::vector<Entry> entries_;            // sorted by hash once sealed
    std::vector<Reason> reasons_;           // of the ng entries, sorted by hash once sealed
    std::vector<std::uint32_t> directory_;  // per top hash bits: its first entry
};

}  // namespace kestrow::engine
