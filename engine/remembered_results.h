// A compact table of the verdicts of an earlier run: per path only a hash of
// its bytes, its stamp and whether it was ng (24 bytes a slot, at most 4 of 5
// slots used); the reasons of ng paths, few as a rule, are kept apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/result_memory.h"

namespace kestrow::engine {

// A 64-bit hash of `bytes`, the same on every run and every system.
std::uint64_t path_hash(std::string_view bytes);

class RememberedResults final : public ResultMemory {
public:
    // Makes room for `records` calls of add() (the result lines of the
    // journals to be read), so that the table is sized once, not grown.
    void reserve(std::size_t records);

    // Records what a run told of `path`, later records overriding earlier
    // ones. Only ok and ng are remembered: a later not-found or unreadable
    // record forgets the path.
    void add(std::string_view path, const FileStamp& stamp, Verdict verdict,
             std::string_view reason = {});

    // One record for add_all(): the path by its key_of().
    struct Record {
        std::uint64_t key = 0;
        FileStamp stamp;
        Verdict verdict = Verdict::ok;
        std::string_view reason;
    };
    // As add() for each of `records` in turn; their slots, each a cache miss
    // in a large table, are fetched all at once first.
    void add_all(std::span<const Record> records);

    std::uint64_t key_of(std::string_view path) const override;
    std::optional<Recalled> recall(std::uint64_t key, const FileStamp& stamp) const override;
    void prefetch(std::uint64_t key) const override;
    // As recall(key_of(path), stamp).
    std::optional<Recalled> recall(std::string_view path, const FileStamp& stamp) const {
        return recall(key_of(path), stamp);
    }

    // The paths remembered.
    std::size_t size() const { return remembered_; }

    // The bytes the table of stamps takes (its slots).
    std::size_t table_bytes() const { return slots_.capacity() * sizeof(Slot); }

private:
    struct Slot {
        std::uint64_t hash;  // 0: an empty slot
        std::uint64_t size;  // the top bit set: ng; the path is forgotten when it is all ones
        std::int64_t modified_ns;
    };
    static constexpr std::uint64_t kNg = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kForgotten = ~std::uint64_t{0};

    // Where the search for `hash` starts.
    std::size_t start_of(std::uint64_t hash) const;
    // The slot of `hash` (never 0), or the empty slot where it would go.
    std::size_t index_of(std::uint64_t hash) const;
    // As add(), for the path whose key is `hash`.
    void add_key(std::uint64_t hash, const FileStamp& stamp, Verdict verdict,
                 std::string_view reason);
    // Moves every path into a table of `slots` slots.
    void rehash(std::size_t slots);

    std::vector<Slot> slots_;  // open addressing, linear probing
    std::size_t used_ = 0;     // slots holding a path, remembered or forgotten
    std::size_t remembered_ = 0;
    std::unordered_map<std::uint64_t, std::string> reasons_;  // of the ng paths
};

}  // namespace kestrow::engine
