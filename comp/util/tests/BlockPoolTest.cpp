/*
 * Checks how arenas draw memory blocks from a shared pool and give them back when they are
 * destroyed. The inner scopes matter: an arena's blocks show up in the pool's count only after the
 * arena is gone. The tests cover reuse, the upper bound on kept blocks, alignment, large requests
 * and use from several threads.
 */
#include "util/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace kavo::util;

namespace {

// Enough small allocations to fill that many blocks.
void fill(Arena& arena, std::size_t blocks) {
    while (arena.blocks() < blocks) static_cast<void>(arena.allocate(1000, 8));
}

}  // namespace

TEST(BlockPoolTest, ANewArenaReusesTheBlocksOfTheOneBefore) {
    const auto pool = std::make_shared<BlockPool>();
    // Where each block of the first arena begins: its first allocation.
    std::set<void*> starts;
    {
        Arena arena(pool);
        // Three blocks and a little.
        const std::size_t perBlock = BlockPool::BLOCK_SIZE / 1000;
        for (std::size_t i = 0; i < 3 * perBlock + 1; ++i) {
            // A rise in the block count during a call means that this allocation opened the new
            // block and lies at its start.
            const std::size_t before = arena.blocks();
            void* p = arena.allocate(1000, 8);
            if (arena.blocks() != before) starts.insert(p);
        }
        EXPECT_EQ(4u, arena.blocks());
    }
    EXPECT_EQ(4u, starts.size());
    EXPECT_EQ(4u, pool->keptBlocks());
    Arena second(pool);
    for (int i = 0; i < 4; ++i) {
        // Four quarters fill a block exactly.
        void* p = second.allocate(Arena::LARGE, 8);
        EXPECT_EQ(1u, starts.count(p)) << i;
        // Uses up the rest of the block, so that the next round has to take another one from the
        // pool.
        for (int q = 0; q < 3; ++q) static_cast<void>(second.allocate(Arena::LARGE, 8));
    }
    EXPECT_EQ(0u, pool->keptBlocks()) << "all four taken again";
}

TEST(BlockPoolTest, ThePoolKeepsAtMostItsBoundAndAnArenaOnlyWhatItFilled) {
    const auto pool = std::make_shared<BlockPool>(3);
    {
        Arena small(pool);
        static_cast<void>(small.allocate(10, 8));
        EXPECT_EQ(1u, small.blocks());
    }
    EXPECT_EQ(1u, pool->keptBlocks());
    {
        Arena large(pool);
        fill(large, 10);
    }
    EXPECT_EQ(3u, pool->keptBlocks()) << "seven of the ten blocks freed";
}

TEST(BlockPoolTest, AllocationsAreAlignedAndLargeOnesHaveMemoryOfTheirOwn) {
    // An arena works without a pool too.
    Arena arena(nullptr);
    const struct {
        std::size_t bytes;
        std::size_t alignment;
    } cases[] = {{1, 1}, {3, 2}, {24, 8}, {40, 16}, {7, 64}, {Arena::LARGE, 8}};
    // The odd sizes leave the next free position unaligned, so the arena has to skip bytes. LARGE
    // itself still comes from the block; one byte more does not.
    for (const auto& f : cases) {
        SCOPED_TRACE(f.bytes);
        void* p = arena.allocate(f.bytes, f.alignment);
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % f.alignment);
    }
    EXPECT_EQ(1u, arena.blocks());
    void* large = arena.allocate(Arena::LARGE + 1, 32);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(large) % 32);
    EXPECT_EQ(1u, arena.blocks()) << "not from a block";
    // Size and alignment must match those of the allocation, as std::pmr::memory_resource
    // requires.
    arena.deallocate(large, Arena::LARGE + 1, 32);
}

TEST(BlockPoolTest, ContainersOnArenasOfOnePoolInSeveralThreadsKeepTheirValues) {
    const auto pool = std::make_shared<BlockPool>(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own element, and the elements are read after the joins, so no
    // lock is needed.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int run = 0; run < 20; ++run) {
                Arena arena(pool);
                // Declared after the arena and thus destroyed before it. The map passes its memory
                // resource on to the strings, so both nodes and longer texts live in the arena.
                std::pmr::map<int, std::pmr::string> values(&arena);
                // The numbers differ between threads (thread 3 uses 300000 to 301999), so a block
                // given to two arenas at once would show up as a foreign value.
                for (int i = 0; i < 2000; ++i) values.emplace(i, std::to_string(t * 100000 + i) + " and a longer text");
                for (int i = 0; i < 2000; ++i) {
                    if (std::string(values.at(i)) != std::to_string(t * 100000 + i) + " and a longer text") ++wrong[t];
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(0, wrong[static_cast<std::size_t>(t)]) << t;
    EXPECT_LE(pool->keptBlocks(), 8u);
    EXPECT_GT(pool->keptBlocks(), 0u);
}
