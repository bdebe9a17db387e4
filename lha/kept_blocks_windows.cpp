/*
 * Keeps each thread's blocks behind one process-wide fiber-local slot, filled on first use.
 */
#include <windows.h>

#include "lha/kept_blocks.h"

namespace kestrow::lha {
namespace {

void WINAPI free_kept_blocks(void* blocks) {
    delete static_cast<KeptBlocks*>(blocks);
}

}  // namespace

KeptBlocks* this_thread_kept_blocks() {
    static const DWORD slot = FlsAlloc(free_kept_blocks);
    if (slot == FLS_OUT_OF_INDEXES) return nullptr;
    if (auto* blocks = static_cast<KeptBlocks*>(FlsGetValue(slot))) return blocks;
    auto* blocks = new KeptBlocks;
    // Until the slot holds the pointer, the callback cannot free the blocks.
    if (!FlsSetValue(slot, blocks)) {
        delete blocks;
        return nullptr;
    }
    return blocks;
}

}  // namespace kestrow::lha
