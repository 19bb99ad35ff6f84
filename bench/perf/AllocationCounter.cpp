#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// The replacements forward to malloc / free and only count; they hold for the whole program,
// SDL's and the standard library's allocations through new included (C code's malloc is not
// seen). Relaxed atomics: the renderer's and the mixer's threads may allocate too.
namespace {
std::atomic<std::size_t> g_Allocations{0};
std::atomic<std::size_t> g_Bytes{0};

// Where allocations come from, while recording: each allocation's call stack in a fixed table
// (recording must not allocate itself). Only the thread that started recording is recorded.
constexpr int kSiteDepth = 20;
constexpr std::size_t kMaxStacks = 1 << 18;
struct Stack {
    void* Frames[kSiteDepth];
    int Depth;
};
Stack g_Stacks[kMaxStacks];
std::size_t g_StackCount = 0;
std::size_t g_StacksDropped = 0;
std::atomic<bool> g_Recording{false};
thread_local bool t_RecordingThread = false;
thread_local bool t_InRecord = false;

void Record() {
    if (t_InRecord || !t_RecordingThread || !g_Recording.load(std::memory_order_relaxed)) {
        return;
    }
    t_InRecord = true;
    if (g_StackCount < kMaxStacks) {
        Stack& stack = g_Stacks[g_StackCount++];
        stack.Depth = backtrace(stack.Frames, kSiteDepth);
    } else {
        ++g_StacksDropped;
    }
    t_InRecord = false;
}

void* Allocate(std::size_t size) noexcept {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    g_Bytes.fetch_add(size, std::memory_order_relaxed);
    Record();
    return std::malloc(size == 0 ? 1 : size);
}

bool StackLess(const Stack& a, const Stack& b) {
    if (a.Depth != b.Depth) {
        return a.Depth < b.Depth;
    }
    return std::memcmp(a.Frames, b.Frames, sizeof(void*) * static_cast<std::size_t>(a.Depth)) < 0;
}
bool SameStack(const Stack& a, const Stack& b) {
    return !StackLess(a, b) && !StackLess(b, a);
}
}  // namespace

void ClearAllocationSites() {
    void* warm[2];
    backtrace(warm, 2);  // the first call loads the unwinder, which allocates
    g_StackCount = 0;
    g_StacksDropped = 0;
    t_RecordingThread = true;
}

void RecordAllocationSites(bool on) {
    g_Recording.store(on, std::memory_order_relaxed);
}

void PrintAllocationSites(int most) {
    const bool wasRecording = g_Recording.exchange(false);
    std::sort(g_Stacks, g_Stacks + g_StackCount, StackLess);
    // Count each distinct stack, then print the most frequent ones.
    struct Site {
        std::size_t First;
        std::size_t Count;
    };
    static Site sites[kMaxStacks];
    std::size_t siteCount = 0;
    for (std::size_t i = 0; i < g_StackCount;) {
        std::size_t j = i + 1;
        while (j < g_StackCount && SameStack(g_Stacks[i], g_Stacks[j])) {
            ++j;
        }
        sites[siteCount++] = {i, j - i};
        i = j;
    }
    std::sort(sites, sites + siteCount,
              [](const Site& a, const Site& b) { return a.Count > b.Count; });
    std::fprintf(stderr, "%zu allocations recorded (%zu more not kept), %zu call stacks\n",
                 g_StackCount, g_StacksDropped, siteCount);
    for (std::size_t s = 0; s < siteCount && static_cast<int>(s) < most; ++s) {
        std::fprintf(stderr, "\n%zu allocations from:\n", sites[s].Count);
        std::fflush(stderr);
        const Stack& stack = g_Stacks[sites[s].First];
        // Frame 0 is Record, 1 Allocate, 2 operator new: start at the caller of new.
        const int skip = std::min(3, stack.Depth);
        backtrace_symbols_fd(stack.Frames + skip, stack.Depth - skip, STDERR_FILENO);
    }
    g_Recording.store(wasRecording);
}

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
