/*
 * Checks which block a ReusedMemory receives by comparing addresses: a block is given back when
 * its ReusedMemory is destroyed, and a later one of the same use and thread may take it. Blocks
 * are kept per thread, so the tests that compare addresses run in a new thread, where nothing kept
 * earlier can change the outcome. The last test instead checks that a write past the requested
 * size is caught inside a larger kept block.
 */
#include "lha/reused_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <thread>

namespace kestrow::lha {
namespace {

constexpr BlockUse kUses[] = {BlockUse::window, BlockUse::file_buffer};

// Runs `body` in a new thread, which starts with no block kept, and lets the
// thread end (freeing what it kept).
void in_new_thread(const std::function<void()>& body) {
    std::thread thread(body);
    // Waiting here lets bodies capture locals by reference and keeps a nested thread within its
    // caller's lifetime.
    thread.join();
}

// Gives back a block of `size` bytes of `use` and returns where it was.
std::uint8_t* give_back(BlockUse use, std::size_t size) {
    ReusedMemory block(use, size);
    // Touches the last byte asked for, so `size` must be at least 1.
    block.get()[size - 1] = 1;
    // The block is given back on return, so callers may only compare this address, not access it.
    return block.get();
}

TEST(ReusedMemory, TheNextUserTakesTheLargestBlockGivenBack) {
    for (const BlockUse use : kUses) {
        in_new_thread([use] {
            give_back(use, 100);
            std::uint8_t* const larger = give_back(use, 200);  // replaces the smaller one
            {
                ReusedMemory takes_it(use, 200);
                // The kept block is already taken, so this one has to come from elsewhere.
                ReusedMemory fresh(use, 50);
                EXPECT_EQ(takes_it.get(), larger);
            }  // fresh is kept first, then the larger one replaces it
            // 150 fits the block of 200 but not the one of 50.
            ReusedMemory next(use, 150);
            EXPECT_EQ(next.get(), larger);
        });
    }
}

TEST(ReusedMemory, AKeptBlockTooSmallIsNotTaken) {
    for (const BlockUse use : kUses) {
        in_new_thread([use] {
            std::uint8_t* const kept = give_back(use, 100);
            ReusedMemory larger(use, 101);
            EXPECT_NE(larger.get(), kept);
        });
    }
}

TEST(ReusedMemory, UsesKeepTheirBlocksApart) {
    in_new_thread([] {
        std::uint8_t* const window = give_back(BlockUse::window, 100);
        ReusedMemory file_buffer(BlockUse::file_buffer, 100);
        EXPECT_NE(file_buffer.get(), window);
    });
}

TEST(ReusedMemory, ABlockLargerThanTheLargestKeptIsFreed) {
    struct Case {
        BlockUse use;
        std::size_t largest;
    };
    for (const Case c : {Case{BlockUse::window, ReusedMemory::kLargestKeptWindow},
                         Case{BlockUse::file_buffer, ReusedMemory::kLargestKeptFileBuffer}}) {
        in_new_thread([c] {
            std::uint8_t* const small = give_back(c.use, 100);
            give_back(c.use, c.largest + 1);
            {
                // One byte fits whichever block is kept, so the address shows which that is.
                ReusedMemory next(c.use, 1);
                EXPECT_EQ(next.get(), small) << "the block too large was kept";
            }
            std::uint8_t* const largest = give_back(c.use, c.largest);
            ReusedMemory next(c.use, 1);
            EXPECT_EQ(next.get(), largest) << "the block of the largest size kept was not kept";
        });
    }
}

TEST(ReusedMemory, EachThreadKeepsItsOwnBlocks) {
    in_new_thread([] {
        std::uint8_t* const kept_here = give_back(BlockUse::window, 100);
        in_new_thread([kept_here] {
            ReusedMemory there(BlockUse::window, 1);
            EXPECT_NE(there.get(), kept_here);
        });
        ReusedMemory again(BlockUse::window, 1);
        EXPECT_EQ(again.get(), kept_here);
    });
}

TEST(ReusedMemoryDeathTest, AnOverrunPastTheSizeAskedForIsCaught) {
    if (!ReusedMemory::kPoisonsUnusedTail) GTEST_SKIP() << "only under AddressSanitizer";
    // Leaves 1,000 bytes kept, so byte 10 of the next block lies inside real memory and only
    // poisoning can reveal the write.
    give_back(BlockUse::window, 1000);
    EXPECT_DEATH(
        {
            ReusedMemory block(BlockUse::window, 10);
            static_cast<volatile std::uint8_t*>(block.get())[10] = 1;
        },
        "use-after-poison");
}

}  // namespace
}  // namespace kestrow::lha
