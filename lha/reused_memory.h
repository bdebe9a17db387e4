// Memory for one member's history window or one archive's file buffer, taken
// from the block the thread kept from the member or archive before, and kept
// again afterwards. A fresh block costs a page fault per page on first touch
// (the Windows heap gives large blocks back to the system when they are
// freed), a tenth of the check time of a small archive; a kept one is warm.
//
// A thread keeps its largest block of each use up to kLargestKept (the window
// of -lh7-, the whole file buffer: under 580 KiB a thread), freed when the
// thread ends. A block is used by the thread that took it. The bytes of a
// kept block are those the last user left; under AddressSanitizer the part
// beyond the size asked for is poisoned, so that an overrun is still caught.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lha/kept_blocks.h"

#if defined(__SANITIZE_ADDRESS__)
#define KESTROW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROW_ADDRESS_SANITIZER 1
#endif
#endif

namespace kestrow::lha {

class ReusedMemory {
public:
    // The largest block of each use a thread keeps: the window of a 64 KiB
    // dictionary (-lh7-) and a file buffer of 256 KiB. Larger ones are freed.
    static constexpr std::size_t kLargestKeptWindow = 64 * 1024 + 256 * 1024 + 1024;
    static constexpr std::size_t kLargestKeptFileBuffer = 256 * 1024;

#ifdef KESTROW_ADDRESS_SANITIZER
    static constexpr bool kPoisonsUnusedTail = true;
#else
    static constexpr bool kPoisonsUnusedTail = false;
#endif

    // At least `size` bytes, their content undefined.
    ReusedMemory(BlockUse use, std::size_t size);
    ~ReusedMemory();
    ReusedMemory(const ReusedMemory&) = delete;
    ReusedMemory& operator=(const ReusedMemory&) = delete;

    std::uint8_t* get() const {
        return block_.data.get();
    }

private:
    BlockUse use_;
    KeptBlock block_;
};

}  // namespace kestrow::lha
