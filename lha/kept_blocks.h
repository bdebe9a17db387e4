// The blocks of memory a thread keeps between members and archives (see
// reused_memory.h), one kind per use. Where they live is the one thing that
// differs by system (kept_blocks_posix.cpp, kept_blocks_windows.cpp): POSIX
// keeps them in a thread_local; Windows in a fiber-local slot whose callback
// frees them, since MinGW's static run-time may free a thread_local's storage
// before its destructor runs when a thread ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace kestrow::lha {

enum class BlockUse { window, file_buffer };

struct KeptBlock {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

struct KeptBlocks {
    std::array<KeptBlock, 2> of_use;  // indexed by BlockUse

    KeptBlock& operator[](BlockUse use) { return of_use[static_cast<std::size_t>(use)]; }
};

// The calling thread's kept blocks, made on first use and freed when the
// thread ends; null when the system cannot keep any for this thread (then
// every block is fresh).
KeptBlocks* this_thread_kept_blocks();

}  // namespace kestrow::lha
