// libFuzzer target: the archive check over arbitrary bytes.
//
// Any crash, sanitizer report, leak, input slower than the time limit or use
// of memory above the RSS limit is a fault. So is a verdict whose reason does
// not fit it: a damaged archive always names its cause, a sound one none.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "lha/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t progress_calls = 0;
    const kestrow::lha::Verdict verdict =
        kestrow::lha::check_buffer({data, size}, [&progress_calls] { ++progress_calls; });
    if (verdict.sound != verdict.reason.empty()) {
        std::fprintf(stderr, "verdict %s with reason \"%s\"\n", verdict.sound ? "sound" : "damaged",
                     verdict.reason.c_str());
        std::abort();
    }
    return 0;
}
