/*
 * Gives each thread its own blocks, so callers share none.
 */
#include "lha/kept_blocks.h"

namespace kestrow::lha {

KeptBlocks* this_thread_kept_blocks() {
    thread_local KeptBlocks blocks;
    return &blocks;
}

}  // namespace kestrow::lha
