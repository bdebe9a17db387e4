#include "engine/remembered_results.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/large_table.h"

namespace kestrow::engine {

namespace {

// Spreads every bit of `x` over the whole word (the finisher of splitmix64).
std::uint64_t mixed(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9;
    x ^= x >> 27;
    x *= 0x94D049BB133111EB;
    return x ^ (x >> 31);
}

// The slots a table needs for `paths` paths: at most 4 of 5 used.
std::size_t slots_for(std::size_t paths) {
    return paths + paths / 4 + 1;
}

}  // namespace

std::uint64_t path_hash(std::string_view bytes) {
    std::uint64_t hash = mixed(bytes.size() ^ 0x9E3779B97F4A7C15);
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        // Eight bytes as one little-endian word, read at once.
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        hash = mixed(hash ^ mixed(word + at));
    }
    std::uint64_t rest = 0;
    for (int shift = 0; at < bytes.size(); ++at, shift += 8)
        rest |= std::uint64_t{static_cast<unsigned char>(bytes[at])} << shift;
    return mixed(hash ^ mixed(rest ^ 0xD6E8FEB86659FD93));
}

std::uint64_t RememberedResults::key_of(std::string_view path) const {
    // Its hash, where 0 marks an empty slot.
    const std::uint64_t hash = path_hash(path);
    return hash == 0 ? 1 : hash;
}

void RememberedResults::reserve(std::size_t records) {
    if (slots_for(used_ + records) > slots_.size()) rehash(slots_for(used_ + records));
}

std::size_t RememberedResults::start_of(std::uint64_t hash) const {
    // The hash's top half scaled to the table: any table size spreads evenly.
    return static_cast<std::size_t>(((hash >> 32) * slots_.size()) >> 32);
}

std::size_t RememberedResults::index_of(std::uint64_t hash) const {
    std::size_t at = start_of(hash);
    while (slots_[at].hash != 0 && slots_[at].hash != hash) {
        if (++at == slots_.size()) at = 0;
    }
    return at;
}

void RememberedResults::rehash(std::size_t slots) {
    // Advised before its first touch, which is when its pages are given.
    std::vector<Slot> previous;
    previous.reserve(slots);
    advise_large_table(previous.data(), slots * sizeof(Slot));
    previous.resize(slots, Slot{0, 0, 0});
    previous.swap(slots_);
    for (const Slot& slot : previous) {
        if (slot.hash != 0) slots_[index_of(slot.hash)] = slot;
    }
}

void RememberedResults::add(std::string_view path, const FileStamp& stamp, Verdict verdict,
                            std::string_view reason) {
    add_key(key_of(path), stamp, verdict, reason);
}

void RememberedResults::add_all(std::span<const Record> records) {
    if (!slots_.empty()) {
        for (const Record& record : records)
            __builtin_prefetch(&slots_[start_of(record.key)], 1);
    }
    for (const Record& record : records)
        add_key(record.key, record.stamp, record.verdict, record.reason);
}

void RememberedResults::add_key(std::uint64_t hash, const FileStamp& stamp, Verdict verdict,
                                std::string_view reason) {
    // Beyond what was reserved the table doubles.
    if (slots_for(used_ + 1) > slots_.size()) rehash(2 * slots_for(used_ + 1));
    Slot& slot = slots_[index_of(hash)];
    if (slot.hash == 0) {
        ++used_;
    } else if (slot.size != kForgotten) {
        --remembered_;
        // Only a path that was ng has a reason to forget.
        if ((slot.size & kNg) != 0) reasons_.erase(hash);
    }
    std::uint64_t size = kForgotten;
    if (verdict == Verdict::ok) size = stamp.size & ~kNg;
    if (verdict == Verdict::ng) {
        size = (stamp.size & ~kNg) | kNg;
        reasons_[hash] = reason;
    }
    if (size != kForgotten) ++remembered_;
    slot = {hash, size, stamp.modified_ns};
}

void RememberedResults::prefetch(std::uint64_t key) const {
    if (slots_.empty()) return;
    __builtin_prefetch(&slots_[start_of(key)]);
}

std::optional<Recalled> RememberedResults::recall(std::uint64_t key, const FileStamp& stamp) const {
    if (used_ == 0) return std::nullopt;
    const Slot* found = &slots_[index_of(key)];
    if (found->hash == 0 || found->size == kForgotten) return std::nullopt;
    if ((found->size & ~kNg) != (stamp.size & ~kNg) || found->modified_ns != stamp.modified_ns) {
        return std::nullopt;
    }
    if ((found->size & kNg) == 0) return Recalled{Verdict::ok, {}};
    const auto reason = reasons_.find(found->hash);
    return Recalled{Verdict::ng, reason != reasons_.end() ? reason->second : std::string()};
}

}  // namespace kestrow::engine
