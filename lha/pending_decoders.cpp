// Placeholders for method decoders that are still being written, so that the
// library links in the meantime. Whoever adds a decoder deletes its placeholder
// here in the same commit; the file goes once it is empty.
#include "decoders.h"

namespace kestrow::lha {
namespace {

DecodeResult not_yet() {
    return {DecodeError::bad_data, "method not yet supported"};
}

}  // namespace

DecodeResult decode_lh4(CompressedInput&, std::uint64_t, DecodedOutput&) {
    return not_yet();
}
DecodeResult decode_lh5(CompressedInput&, std::uint64_t, DecodedOutput&) {
    return not_yet();
}
DecodeResult decode_lh6(CompressedInput&, std::uint64_t, DecodedOutput&) {
    return not_yet();
}
DecodeResult decode_lh7(CompressedInput&, std::uint64_t, DecodedOutput&) {
    return not_yet();
}
DecodeResult decode_lhx(CompressedInput&, std::uint64_t, DecodedOutput&) {
    return not_yet();
}
DecodeResult decode_lh3(CompressedInput&, std::uint64_t, DecodedOutput&) {
    return not_yet();
}

}  // namespace kestrow::lha
