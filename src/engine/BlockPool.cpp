/*
 * Hands out small blocks from one free list per size class, all behind a single lock, and passes
 * other requests to the heap. The class is worked out from the byte count alone and nothing is
 * stored beside the block, so Free must get the same size as Allocate or the block lands on the
 * wrong list.
 */
#include "engine/BlockPool.h"

#include <array>
#include <mutex>

namespace engine::BlockPool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = kLargestBlock / kGranule;

// A kept block holds the link to the next kept block of its class.
struct FreeBlock {
    // Written over the freed block's own first bytes, so keeping a block costs no extra memory and
    // destroys its old contents.
    FreeBlock* Next;
};

struct Lists {
    std::mutex Lock;
    std::array<FreeBlock*, kClasses> Heads{};
};

// Never destroyed: blocks may be freed by static objects' destructors at exit.
Lists& TheLists() {
    static Lists* lists = new Lists();
    return *lists;
}

// Sizes 1 to 16 give class 0, 17 gives 1 and 2048 gives 127, the last list. Zero is handled apart
// because 0 - 1 would wrap around.
std::size_t ClassOf(std::size_t bytes) {
    return (bytes == 0 ? 0 : (bytes - 1) / kGranule);
}

}  // namespace

void* Allocate(std::size_t bytes) {
    if (!kPooling || bytes > kLargestBlock) {
        return ::operator new(bytes);
    }
    const std::size_t index = ClassOf(bytes);
    Lists& lists = TheLists();
    {
        const std::lock_guard<std::mutex> hold(lists.Lock);
        if (FreeBlock* block = lists.Heads[index]) {
            lists.Heads[index] = block->Next;
            return block;
        }
    }
    // Rounded up to the full class size, so the block can later serve any request of its class: 17
    // bytes takes 32. The lock is already released during the heap call.
    return ::operator new((index + 1) * kGranule);
}

void Free(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    if (!kPooling || bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = ClassOf(bytes);
    Lists& lists = TheLists();
    const std::lock_guard<std::mutex> hold(lists.Lock);
    auto* kept = static_cast<FreeBlock*>(block);
    kept->Next = lists.Heads[index];
    lists.Heads[index] = kept;
}

}  // namespace engine::BlockPool
