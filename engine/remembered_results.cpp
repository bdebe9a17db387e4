#include "engine/remembered_results.h"

#include <algorithm>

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

}  // namespace

std::uint64_t path_hash(std::string_view bytes) {
    std::uint64_t hash = mixed(bytes.size() ^ 0x9E3779B97F4A7C15);
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i)
            word |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
        hash = mixed(hash ^ mixed(word + at));
    }
    std::uint64_t rest = 0;
    for (int shift = 0; at < bytes.size(); ++at, shift += 8)
        rest |= std::uint64_t{static_cast<unsigned char>(bytes[at])} << shift;
    return mixed(hash ^ mixed(rest ^ 0xD6E8FEB86659FD93));
}

void RememberedResults::add(std::string_view path, const FileStamp& stamp, Verdict verdict,
                            std::string_view reason) {
    const std::uint64_t hash = path_hash(path);
    std::uint64_t size = kForgotten;
    if (verdict == Verdict::ok) size = stamp.size & ~kNg;
    if (verdict == Verdict::ng) {
        size = (stamp.size & ~kNg) | kNg;
        reasons_.push_back({hash, std::string(reason)});
    }
    entries_.push_back({hash, size, stamp.modified_ns});
}

void RememberedResults::seal() {
    const auto by_hash = [](const auto& a, const auto& b) { return a.hash < b.hash; };
    // The last record of a path is the one that counts.
    const auto keep_last = [&](auto& items) {
        std::stable_sort(items.begin(), items.end(), by_hash);
        auto kept = items.begin();
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (std::next(it) != items.end() && std::next(it)->hash == it->hash) continue;
            if (kept != it) *kept = std::move(*it);
            ++kept;
        }
        items.erase(kept, items.end());
    };
    keep_last(entries_);
    keep_last(reasons_);
    std::erase_if(entries_, [](const Entry& e) { return e.size == kForgotten; });
    entries_.shrink_to_fit();
    reasons_.shrink_to_fit();

    directory_.assign((std::size_t{1} << kDirectoryBits) + 1, 0);
    std::size_t at = 0;
    for (std::size_t top = 0; top < directory_.size(); ++top) {
        while (at < entries_.size() && (entries_[at].hash >> (64 - kDirectoryBits)) < top)
            ++at;
        directory_[top] = static_cast<std::uint32_t>(at);
    }
}

std::optional<Recalled> RememberedResults::recall(std::string_view path,
                                                  const FileStamp& stamp) const {
    if (entries_.empty()) return std::nullopt;
    const std::uint64_t hash = path_hash(path);
    const std::size_t top = hash >> (64 - kDirectoryBits);
    const auto first = entries_.begin() + directory_[top];
    const auto last = entries_.begin() + directory_[top + 1];
    const auto found = std::lower_bound(first, last, hash,
                                        [](const Entry& e, std::uint64_t h) { return e.hash < h; });
    if (found == last || found->hash != hash) return std::nullopt;
    if ((found->size & ~kNg) != (stamp.size & ~kNg) || found->modified_ns != stamp.modified_ns) {
        return std::nullopt;
    }
    if ((found->size & kNg) == 0) return Recalled{Verdict::ok, {}};
    const auto reason =
        std::lower_bound(reasons_.begin(), reasons_.end(), hash,
                         [](const Reason& r, std::uint64_t h) { return r.hash < h; });
    return Recalled{Verdict::ng, reason != reasons_.end() ? reason->text : std::string()};
}

}  // namespace kestrow::engine
