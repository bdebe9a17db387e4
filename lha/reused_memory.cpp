/*
 * Takes a block out of the thread's slot for its use if it is large enough, else allocates one;
 * the destructor offers the block back to that slot.
 */
#include "lha/reused_memory.h"

#include <utility>

#ifdef KESTROW_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace kestrow::lha {
namespace {

std::size_t largest_kept(BlockUse use) {
    return use == BlockUse::window ? ReusedMemory::kLargestKeptWindow
                                   : ReusedMemory::kLargestKeptFileBuffer;
}

// Marks the bytes from `from` to the end of `block` as not to be touched
// (AddressSanitizer only).
void poison_tail([[maybe_unused]] const KeptBlock& block, [[maybe_unused]] std::size_t from) {
#ifdef KESTROW_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(block.data.get() + from, block.size - from);
#endif
}

void unpoison([[maybe_unused]] const KeptBlock& block) {
#ifdef KESTROW_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(block.data.get(), block.size);
#endif
}

}  // namespace

ReusedMemory::ReusedMemory(BlockUse use, std::size_t size) : use_(use) {
    KeptBlocks* const kept = this_thread_kept_blocks();
    if (kept != nullptr && (*kept)[use].size >= size) {
        // Emptying the slot keeps a second object of the same use, alive at the same time, from
        // getting this memory.
        block_ = std::exchange((*kept)[use], {});
        poison_tail(block_, size);
        return;
    }
    block_.data = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    block_.size = size;
}

ReusedMemory::~ReusedMemory() {
    // Must cover the whole block before it is kept or freed: the next user may ask for more bytes
    // than this one did.
    unpoison(block_);
    if (block_.size > largest_kept(use_)) return;
    KeptBlocks* const kept = this_thread_kept_blocks();
    // With two blocks out at once, the larger ends up kept; on a tie this one is freed with
    // `block_`.
    if (kept != nullptr && (*kept)[use_].size < block_.size) (*kept)[use_] = std::move(block_);
}

}  // namespace kestrow::lha
