// -lh0-, -lz4-, -pm0-: the data is stored as it is.
#include <algorithm>

#include "decoders.h"

namespace kestrow::lha {

DecodeResult decode_stored(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    for (std::uint64_t left = original_size; left > 0;) {
        const auto chunk = in.next_chunk();
        if (chunk.empty()) return {DecodeError::data_ends_early};
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), left));
        out.write(chunk.data(), n);
        left -= n;
    }
    return {};
}

}  // namespace kestrow::lha
