/*
 * Tests the engine's callable wrapper and the block pool that holds its larger callables.
 * Callables that count their living copies are copied, moved, replaced and cleared, so a leak or a
 * double destruction shows as a wrong count. Other tests cover empty wrappers and callables with
 * state of their own, and the last one checks the pool directly, where a block is freed with the
 * size it was requested with.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/BlockPool.h"
#include "engine/Callback.h"

namespace {

// Counts how many copies of a callable are alive, so a Callback that leaks or destroys twice
// shows.
struct Alive {
    explicit Alive(int& count) : Count(&count) { ++*Count; }
    Alive(const Alive& other) : Count(other.Count) { ++*Count; }
    // A move counts as one more living object, because the source still exists and will run its
    // own destructor.
    Alive(Alive&& other) noexcept : Count(other.Count) { ++*Count; }
    Alive& operator=(const Alive&) = delete;
    Alive& operator=(Alive&&) = delete;
    ~Alive() { --*Count; }
    int* Count;
};

// Small callables live inside the Callback, large ones in a pool block: both must behave alike.
template <std::size_t Padding>
struct Adder {
    Alive Tracker;
    int Step;
    // Serves only to set the size of the callable, and so where the wrapper keeps it.
    std::array<char, Padding> Bulk{};
    int operator()(int value) const { return value + Step; }
};

// The count follows the steps: 1 for the original, 2 with the copy, still 2 after the move and
// after the replacement, which destroys the old callable, 1 once the original is cleared, and 0 at
// the end of the scope.
template <class F>
void ExpectsValueSemantics(const char* name, F make) {
    SCOPED_TRACE(name);
    int alive = 0;
    {
        engine::Callback<int(int)> original = make(alive, 2);
        EXPECT_EQ(original(40), 42);
        engine::Callback<int(int)> copy = original;
        EXPECT_EQ(copy(1), 3);
        EXPECT_EQ(alive, 2);

        engine::Callback<int(int)> moved = std::move(copy);
        EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from Callback is empty
        EXPECT_EQ(moved(0), 2);
        EXPECT_EQ(alive, 2);

        moved = make(alive, 5);
        EXPECT_EQ(moved(0), 5);
        EXPECT_EQ(original(0), 2);
        EXPECT_EQ(alive, 2);

        original = nullptr;
        EXPECT_FALSE(original);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(CallbackTest, CopiesMovesAndDestroysSmallAndLargeCallablesAlike) {
    ExpectsValueSemantics("inside", [](int& alive, int step) {
        return Adder<4>{Alive(alive), step};
    });
    ExpectsValueSemantics("in a pool block", [](int& alive, int step) {
        return Adder<200>{Alive(alive), step};
    });
}

TEST(CallbackTest, EmptyFunctionsStayEmptyAndCallingOneThrows) {
    const std::function<void()> none;
    const engine::Callback<void()> fromEmptyFunction = none;
    EXPECT_FALSE(fromEmptyFunction);
    void (*noPointer)() = nullptr;
    const engine::Callback<void()> fromNullPointer = noPointer;
    EXPECT_FALSE(fromNullPointer);
    const engine::Callback<void(float)> emptyCallback;
    // The signatures differ, so this is a conversion and not a plain copy. Were the empty wrapper
    // stored as an ordinary callable, the result would claim to hold something.
    const engine::Callback<void(const float&)> fromEmptyCallback = emptyCallback;
    EXPECT_FALSE(fromEmptyCallback);
    EXPECT_THROW(fromEmptyFunction(), std::bad_function_call);
}

TEST(CallbackTest, MutableCallableKeepsItsStateBetweenCalls) {
    engine::Callback<int()> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(counter(), 2);
    // Copied when n is 2, so both the copy and the original return 3 next.
    engine::Callback<int()> copy = counter;
    EXPECT_EQ(copy(), 3);
    EXPECT_EQ(counter(), 3);  // the copy has its own state
}

TEST(BlockPoolTest, FreedBlockIsHandedOutAgainForTheSameSizeClassOnly) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer every block comes from the heap";
#else
    // Rounded up to a multiple of 16, both 100 and 110 give 112, whereas 300 gives 304 and cannot
    // be served by the freed block.
    void* first = engine::BlockPool::Allocate(100);
    engine::BlockPool::Free(first, 100);
    void* again = engine::BlockPool::Allocate(110);  // 100 and 110 share a 16-byte class
    EXPECT_EQ(again, first);
    void* other = engine::BlockPool::Allocate(300);
    EXPECT_NE(other, first);
    engine::BlockPool::Free(again, 110);
    engine::BlockPool::Free(other, 300);

    // Beyond the largest class blocks come from the heap and go back to it.
    void* large = engine::BlockPool::Allocate(engine::BlockPool::kLargestBlock + 1);
    ASSERT_NE(large, nullptr);
    engine::BlockPool::Free(large, engine::BlockPool::kLargestBlock + 1);
#endif
}

}  // namespace
