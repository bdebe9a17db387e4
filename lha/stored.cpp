// -lh0-, -lz4-, -pm0-: the data is stored as it is.
#include <algorithm>

#include "lha/method_decoders.h"

namespace kestrow::lha {

DecodeResult decode_stored(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out) {
    // A chunk can be a whole in-memory archive: pass it on in pieces no larger
    // than the progress interval, so the progress hook keeps its pace.
    constexpr std::uint64_t kPiece = DecodedOutput::kProgressInterval;
    for (std::uint64_t left = original_size; left > 0;) {
        const auto chunk = in.next_chunk();
        if (chunk.empty()) return {DecodeError::data_ends_early};
        const std::uint64_t usable = std::min<std::uint64_t>(chunk.size(), left);
        for (std::uint64_t done = 0; done < usable;) {
            const auto n = static_cast<std::size_t>(std::min(kPiece, usable - done));
            out.write(chunk.data() + done, n);
            done += n;
        }
        left -= usable;
    }
    return {};
}

}  // namespace kestrow::lha
