#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Small blocks of memory kept for reuse instead of going back to the heap: the coroutine frames
// of routines, tweens and the callables they hold, all made and dropped many times a second
// during play. Blocks come in size classes (multiples of 16 bytes up to kLargestBlock); a freed
// block waits on its class's list for the next request of that class, so once the game has
// warmed up, starting a routine or a tween takes nothing from the heap. Larger requests go to the
// heap. Kept blocks are never given back: what is kept is bounded by the most blocks in use at
// once. Safe from any thread. Under the address sanitizer every request goes to the heap, so use
// after free is still caught.
namespace BlockPool {
inline constexpr std::size_t kLargestBlock = 2048;

[[nodiscard]] void* Allocate(std::size_t bytes);
// `bytes` is the size given to Allocate.
void Free(void* block, std::size_t bytes) noexcept;
}  // namespace BlockPool

// A standard allocator over the block pool, for std::allocate_shared and containers of
// short-lived objects.
template <class T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>& /*other*/) noexcept {
    }  // NOLINT: converting, as allocators do

    [[nodiscard]] T* allocate(std::size_t count) {
        return static_cast<T*>(BlockPool::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        BlockPool::Free(block, count * sizeof(T));
    }
    template <class U>
    friend bool operator==(const BlockAllocator& /*a*/, const BlockAllocator<U>& /*b*/) noexcept {
        return true;
    }
};

}  // namespace engine
