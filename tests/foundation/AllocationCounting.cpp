#include "AllocationCounting.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Each replacement forwards to malloc / free; nothing else changes. A replacement holds for the
// whole binary, so this file is the only one of the folder's tests that may define one.
namespace {
std::atomic<std::size_t> g_AllocationCount{0};
}  // namespace

std::size_t AllocationsSoFar() {
    return g_AllocationCount.load(std::memory_order_relaxed);
}

// Optimising, GCC 12 inlines these deletes where a replaced operator new allocated and reports the
// free as a mismatch; here every new is malloc and every delete free, so it is not one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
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
// The non-throwing forms too, so every pairing of new and delete in this binary goes through
// malloc / free (the sanitizer build reports a mix as a mismatch).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
