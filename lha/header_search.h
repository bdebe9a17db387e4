// The search for the next member header past damage, so that the members
// behind a damaged header can still be checked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "lha/byte_source.h"

namespace kestrow::lha {

// Finds headers whose check values hold. One search serves one archive: the
// work it may do grows with the bytes it has looked at, so that no file, not
// even one full of near-headers, makes the searches take more than linear time.
class HeaderSearch {
public:
    explicit HeaderSearch(ByteSource& src) : src_(src) {}

    // The offset of the first sound header at or after `from`, or none when
    // there is none before the end of the archive, or the work allowed ran
    // out. Moves the source.
    std::optional<std::uint64_t> next_header(std::uint64_t from);

private:
    bool reads_as_header(std::span<const std::uint8_t> bytes);
    bool confirmed(std::uint64_t offset);
    bool spend(std::int64_t work);

    ByteSource& src_;
    std::int64_t work_left_ = kFreeWork;

    static constexpr std::int64_t kFreeWork = 1 << 20;
};

}  // namespace kestrow::lha
