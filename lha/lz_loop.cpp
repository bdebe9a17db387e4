/*
 * Holds one process-wide choice of decoding loop: the processor's vendor string sets it on first
 * use, and use_lz_loop() replaces it.
 */
#include "lha/lz_loop.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kestrow::lha {
namespace {

std::atomic<LzLoop>& loop_in_use() {
    // Initialised once even when threads race; a first call from use_lz_loop() detects the vendor,
    // then overwrites the result.
    static std::atomic<LzLoop> loop{lz_loop_for_vendor(processor_vendor())};
    return loop;
}

}  // namespace

LzLoop lz_loop_for_vendor(std::string_view vendor) {
    return vendor == "GenuineIntel" ? LzLoop::with_branches : LzLoop::branch_free;
}

std::string processor_vendor() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned highest = 0, ebx = 0, ecx = 0, edx = 0;
    // The empty result matches no vendor, so it selects branch_free.
    if (__get_cpuid(0, &highest, &ebx, &ecx, &edx) == 0) return {};
    // Leaf 0 spells the vendor in EBX, EDX, ECX, four characters each.
    char vendor[12];
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    // The 12 characters have no terminating zero, hence the explicit size.
    return std::string(vendor, sizeof vendor);
#else
    return {};
#endif
}

LzLoop lz_loop_in_use() {
    return loop_in_use().load(std::memory_order_relaxed);
}

void use_lz_loop(LzLoop loop) {
    loop_in_use().store(loop, std::memory_order_relaxed);
}

const char* lz_loop_name(LzLoop loop) {
    return loop == LzLoop::with_branches ? "with-branches" : "branch-free";
}

}  // namespace kestrow::lha
