/*
 * Recycles fixed-size blocks between arenas, which cut them into allocations by moving a pointer
 * forward. The pool's list is guarded by a mutex, while an arena works without a lock. An arena
 * without a pool gets its blocks from the global heap and returns them there.
 */
#include "util/BlockPool.h"

#include <cstdint>
#include <new>
#include <utility>

namespace kavo::util {

// Room for every block it may keep, so that giving one back never allocates.
BlockPool::BlockPool(std::size_t maxBlocks) : maxBlocks_(maxBlocks) { free_.reserve(maxBlocks); }

// Frees the kept blocks only; one that was taken belongs to its taker until given back.
BlockPool::~BlockPool() {
    for (void* block : free_) ::operator delete(block);
}

void* BlockPool::take() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!free_.empty()) {
            // The block given back last goes out first. A new one is allocated after the lock is
            // released.
            void* block = free_.back();
            free_.pop_back();
            return block;
        }
    }
    return ::operator new(BLOCK_SIZE);
}

void BlockPool::giveBack(void* block) noexcept {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (free_.size() < maxBlocks_) {
            free_.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}

std::size_t BlockPool::keptBlocks() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return free_.size();
}

Arena::Arena(std::shared_ptr<BlockPool> pool) : pool_(std::move(pool)) {}

Arena::~Arena() {
    for (void* block : blocks_) {
        if (pool_) {
            pool_->giveBack(block);
        } else {
            ::operator delete(block);
        }
    }
}

// Exactly 4096 bytes still come from a block, 4097 get their own memory.
void* Arena::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (bytes > LARGE) return ::operator new(bytes, std::align_val_t(alignment));
    auto aligned = [&] {
        const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(next_);
        // Rounds up to a multiple of alignment, which must be a power of two: 0x1003 with 8
        // becomes 0x1008.
        return reinterpret_cast<char*>((p + alignment - 1) & ~static_cast<std::uintptr_t>(alignment - 1));
    };
    char* start = next_ != nullptr ? aligned() : nullptr;
    if (start == nullptr || start + bytes > end_) {
        // Room first, so that a block taken is never lost; grown by half, so that
        // a large run seldom moves the list.
        if (blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.size() + blocks_.size() / 2 + 8);
        void* block = pool_ ? pool_->take() : ::operator new(BlockPool::BLOCK_SIZE);
        blocks_.push_back(block);
        // The rest of the previous block stays unused. The fit is not tested again: at most 4096
        // of 16384 bytes are needed, plus the alignment gap.
        next_ = static_cast<char*>(block);
        end_ = next_ + BlockPool::BLOCK_SIZE;
        start = aligned();
    }
    next_ = start + bytes;
    return start;
}

void Arena::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
    // Size and alignment must be those of the allocation, because the size alone tells which kind
    // of memory p is.
    if (bytes > LARGE) ::operator delete(p, std::align_val_t(alignment));
}

}  // namespace kavo::util
