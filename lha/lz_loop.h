// Which of the two fast loops of the static LZ decoder (static_lz.cpp) this
// process uses.
//
// The loops decode alike, byte for byte and fault for fault; only their speed
// differs, and which one is faster depends on the processor. The loop that
// branches on each code's kind took 4-24% less time than the branch-free one
// on an Intel Xeon at 2.0 GHz; on AMD EPYC processors (Zen 1 and Zen 3) the
// branch-free loop took 4-13% less. So Intel processors get the loop with
// branches, and every other processor the branch-free loop.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::lha {

enum class LzLoop { branch_free, with_branches };

// The loop for a processor whose cpuid vendor string is `vendor` (empty when
// there is none).
LzLoop lz_loop_for_vendor(std::string_view vendor);

// The vendor string that cpuid gives ("GenuineIntel", "AuthenticAMD"), or an
// empty string on a processor without cpuid.
std::string processor_vendor();

// The loop the static LZ decoder uses: the one for this processor, decided
// once per process, unless use_lz_loop() has chosen another.
LzLoop lz_loop_in_use();

// Makes every thread's static LZ decoding use `loop` from now on. For tests and
// benchmarks, which compare both loops on one processor; no program calls it.
void use_lz_loop(LzLoop loop);

// "branch-free" or "with-branches".
const char* lz_loop_name(LzLoop loop);

}  // namespace kestrow::lha
