// libFuzzer target: the archive check over arbitrary bytes, and a method
// decoder over the same bytes taken as a member's compressed data.
//
// Any crash, sanitizer report, leak, input slower than the time limit or use
// of memory above the RSS limit is a fault. So is a verdict whose reason does
// not fit it: a damaged archive always names its cause, a sound one none. So
// is a decoder that calls its data sound without giving exactly the original
// size, or that gives more.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "lha/check.h"
#include "lha/decoder_interface.h"
#include "lha/methods.h"

namespace {

using namespace kestrow::lha;

// The original size the decoders are asked for: room for long copies and
// table updates, small enough to keep each input fast.
constexpr std::uint64_t kOriginalSize = 64 * 1024;

const std::vector<MethodId>& compressed_methods() {
    static const std::vector<MethodId> ids = [] {
        std::vector<MethodId> list;
        for (const MethodId& id : known_method_ids())
            if (find_method(id).kind == MethodKind::compressed) list.push_back(id);
        return list;
    }();
    return ids;
}

// The archive check reaches a decoder only behind a header whose check values
// hold, which keeps most changed bytes away from deep decoder states; decoded
// directly, the bytes reach them at once. The first byte picks the method (one
// per input keeps the target fast), the rest is the data.
void decode_directly(std::span<const std::uint8_t> input) {
    if (input.empty()) return;
    const auto& methods = compressed_methods();
    const MethodId& id = methods[input[0] % methods.size()];
    WholeInput in(input.subspan(1));
    DecodedOutput out;
    const DecodeResult result = find_method(id).decode(in, kOriginalSize, out);
    if (result.ok() ? out.size() != kOriginalSize : out.size() >= kOriginalSize) {
        std::fprintf(stderr, "%s: %s after %llu of %llu bytes\n", method_text(id).c_str(),
                     result.ok() ? "sound" : "failed", static_cast<unsigned long long>(out.size()),
                     static_cast<unsigned long long>(kOriginalSize));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t progress_calls = 0;
    const Verdict verdict = check_buffer({data, size}, [&progress_calls] { ++progress_calls; });
    // Bytes in memory are always looked at: sound without a reason, or damaged with one.
    if (verdict.kind == Verdict::Kind::unopened || verdict.sound() != verdict.reason.empty()) {
        std::fprintf(stderr, "verdict %d with reason \"%s\"\n", static_cast<int>(verdict.kind),
                     verdict.reason.c_str());
        std::abort();
    }
    decode_directly({data, size});
    return 0;
}
