// Memory for what one run builds and drops as a whole (a read declaration's
// value map, a validation run's value table), in blocks that a service keeps
// from run to run.
//
// BlockPool holds free blocks of BLOCK_SIZE bytes. Arena is a memory resource
// (std::pmr) that takes blocks from a pool as it needs them, hands out their
// bytes in order and gives every block back when it goes; freeing one
// allocation frees nothing, only a large one (more than a quarter of a block)
// has memory of its own, which its deallocation frees at once.
//
// Bound: an arena holds only the blocks its allocations filled (the last one
// partly) and the large ones still allocated, so a run never keeps more than
// it used; a pool keeps at most `maxBlocks` blocks between runs and frees
// every block given back beyond that, so a huge declaration does not pin its
// memory once it is gone.
//
//   auto pool = std::make_shared<BlockPool>();            // one per service
//   Arena arena(pool);                                     // one per run
//   std::pmr::map<int, int> m(&arena);
//
// BlockPool is safe from several threads at once; an Arena belongs to one
// thread at a time. An arena keeps its pool alive. Both throw std::bad_alloc
// only.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <vector>

namespace kavo::util {

class BlockPool {
public:
    // Small enough that a small declaration holds little more than it uses.
    static constexpr std::size_t BLOCK_SIZE = 16 * 1024;
    // 4 MiB: what the largest declarations of everyday size fill.
    static constexpr std::size_t DEFAULT_MAX_BLOCKS = 256;

    explicit BlockPool(std::size_t maxBlocks = DEFAULT_MAX_BLOCKS) : maxBlocks_(maxBlocks) {}
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    // A kept block or a new one.
    void* take();
    // Kept while the pool holds fewer than maxBlocks, else freed.
    void giveBack(void* block) noexcept;
    std::size_t keptBlocks() const;

private:
    const std::size_t maxBlocks_;
    mutable std::mutex mutex_;
    std::vector<void*> free_;
};

class Arena : public std::pmr::memory_resource {
public:
    explicit Arena(std::shared_ptr<BlockPool> pool);
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() override;

    // Blocks taken from the pool so far.
    std::size_t blocks() const { return blocks_.size(); }
    // Allocations beyond this size have memory of their own. Every one must
    // be given back before the arena goes, as the containers on it do.
    static constexpr std::size_t LARGE = BlockPool::BLOCK_SIZE / 4;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::shared_ptr<BlockPool> pool_;
    std::vector<void*> blocks_;
    // Where the bytes of the current block not yet handed out begin and end.
    char* next_ = nullptr;
    char* end_ = nullptr;
};

}  // namespace kavo::util
