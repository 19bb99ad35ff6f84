#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements forward to malloc / free and only count; they hold for the whole program,
// SDL's and the standard library's allocations through new included (C code's malloc is not
// seen). Relaxed atomics: the renderer's and the mixer's threads may allocate too.
namespace {
std::atomic<std::size_t> g_Allocations{0};
std::atomic<std::size_t> g_Bytes{0};

void* Allocate(std::size_t size) noexcept {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    g_Bytes.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

AllocationCount CurrentAllocations() {
    return {g_Allocations.load(std::memory_order_relaxed), g_Bytes.load(std::memory_order_relaxed)};
}

// Optimising, GCC inlines these deletes where a replaced operator new allocated and reports the
// free as a mismatch; here every new is malloc and every delete free, so it is not one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* memory = Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
