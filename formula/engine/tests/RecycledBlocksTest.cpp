/*
 * Checks that blocks given back to a RecycledBlocks pool are handed out again, and that threads
 * sharing one pool never hold the same block at once.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>
#include "formula/engine/RecycledBlocks.h"

TEST(RecycledBlocks, GivenBlocksAreTakenAgain) {
    RecycledBlocks blocks(40);
    void* a = blocks.Take();
    void* b = blocks.Take();
    ASSERT_NE(a, b);
    blocks.Give(b);
    blocks.Give(a);
    blocks.Give(nullptr);
    // A set is used because the order of reuse isn't fixed. It also shows that giving null added
    // no block, as both takes must return the two known ones.
    const std::set<void*> again = {blocks.Take(), blocks.Take()};
    EXPECT_EQ(again, (std::set<void*>{a, b}));
    for (void* p : again) blocks.Give(p);
}

// Threads taking and giving at once never hold the same block: each one's mark survives
// until it gives the block back.
TEST(RecycledBlocks, ThreadsNeverShareABlock) {
    RecycledBlocks blocks(sizeof(uint64_t) * 4);
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (uint64_t t = 1; t <= 4; ++t) {
        threads.emplace_back([&blocks, &clashes, t] {
            std::vector<uint64_t*> held;
            for (int round = 0; round < 2000; ++round) {
                for (int i = 0; i < 8; ++i) {
                    auto* p = static_cast<uint64_t*>(blocks.Take());
                    // Another thread holding this block would overwrite these marks with its own
                    // number before they are checked below.
                    p[1] = p[2] = p[3] = t;
                    held.push_back(p);
                }
                for (uint64_t* p : held) {
                    if (p[1] != t || p[2] != t || p[3] != t) ++clashes;
                    blocks.Give(p);
                }
                held.clear();
            }
        });
    }
    // The count is final only after each thread has ended.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(clashes.load(), 0);
}
