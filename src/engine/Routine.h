#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Callback.h"
#include "engine/Object.h"
#include "engine/SpareList.h"

namespace engine {

class Component;
class RoutineScheduler;
struct Time;

namespace detail {

enum class WaitKind { NONE, GAME_SECONDS, REAL_SECONDS, NEXT_FRAME, END_OF_FRAME, UNTIL };

// One running routine: the stack of coroutine frames (the outermost first; a routine that awaits
// another routine pushes it) and what the innermost is waiting for. The scheduler reuses entries
// of ended routines; Generation tells a handle whether the entry still runs its routine.
struct RoutineEntry {
    std::vector<std::coroutine_handle<>> Frames;
    Weak<Component> Owner;
    bool HasOwner = false;
    bool Done = false;
    WaitKind Wait = WaitKind::NONE;
    double ResumeAt = 0.0;    // clock value at which a timed wait is over
    int64_t ResumeFrame = 0;  // frame from which a next-frame wait is over
    Callback<bool()> Condition;
    uint64_t Generation = 0;

    ~RoutineEntry();
    void DestroyFrames();
};

}  // namespace detail

// The coroutine type of a delayed routine. Write `Routine Blink() { co_await WaitForSeconds(1); }`
// and start it with Component::StartRoutine (or a RoutineScheduler). A Routine that is never
// started is destroyed unrun. Inside a routine, `co_await OtherRoutine()` runs the other one to its
// end first.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineEntry* Entry = nullptr;

        // Coroutine frames live in blocks of the block pool: starting a routine during play
        // takes nothing from the heap.
        static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            BlockPool::Free(frame, bytes);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(
                std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& other) noexcept : m_Handle(other.m_Handle) { other.m_Handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from inside another runs it as a sub-routine.
    bool await_ready() const noexcept { return m_Handle == nullptr; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) noexcept {
        return AwaitFrom(outer.promise().Entry);
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> handle) : m_Handle(handle) {}
    std::coroutine_handle<> AwaitFrom(detail::RoutineEntry* entry) noexcept;
    std::coroutine_handle<promise_type> Release();

    std::coroutine_handle<promise_type> m_Handle;
};

// Handle to a started routine; empty once the routine ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    [[nodiscard]] bool IsRunning() const;

private:
    friend class RoutineScheduler;
    RoutineHandle(std::weak_ptr<detail::RoutineEntry> entry, uint64_t generation)
        : m_Entry(std::move(entry)), m_Generation(generation) {}
    // The entry, while it still runs the routine this handle was given for.
    [[nodiscard]] std::shared_ptr<detail::RoutineEntry> Lock() const;

    std::weak_ptr<detail::RoutineEntry> m_Entry;
    uint64_t m_Generation = 0;
};

namespace detail {
template <class Derived>
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        static_cast<const Derived*>(this)->Arm(*h.promise().Entry);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time (stretched by the time scale, stopped while it is 0).
// Reusable: one object may be awaited by many routines (the wait cache relies on this).
struct WaitForSeconds : detail::WaitAwaiter<WaitForSeconds> {
    explicit WaitForSeconds(float seconds) : Seconds(seconds) {}
    float Seconds;
    void Arm(detail::RoutineEntry& entry) const;
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : detail::WaitAwaiter<WaitForSecondsRealtime> {
    explicit WaitForSecondsRealtime(float seconds) : Seconds(seconds) {}
    float Seconds;
    void Arm(detail::RoutineEntry& entry) const;
};

// Resumes in the routine pass of the next frame.
struct NextFrame : detail::WaitAwaiter<NextFrame> {
    void Arm(detail::RoutineEntry& entry) const;
};

// Resumes after this frame's drawing.
struct WaitForEndOfFrame : detail::WaitAwaiter<WaitForEndOfFrame> {
    void Arm(detail::RoutineEntry& entry) const;
};

// Resumes in the first routine pass in which the condition holds (tested once per frame, from the
// next frame on).
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    explicit WaitUntil(Callback<bool()> condition) : Condition(std::move(condition)) {}
    Callback<bool()> Condition;
    void Arm(detail::RoutineEntry& entry) const;
};

// Runs the routines of one world. Owned by the World; game code starts routines through
// Component::StartRoutine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait. `owner` may be null (a routine of no object).
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    void StopAll();

    // The frame's routine pass: resumes every routine whose timed, next-frame or condition wait is
    // over. Routines started during the pass wait for the next one.
    void ResumeDue();
    // Resumes the routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    [[nodiscard]] std::size_t RunningCount() const;
    // Real seconds until a routine pass would resume something, for a loop that sleeps between
    // frames: 0 while a routine waits for a frame, the end of a frame or a condition; otherwise
    // until the first timed wait is over (game-time waits stretched by the time scale, never over
    // while it is 0); infinity when nothing waits. `now` is the world's clock.
    [[nodiscard]] double RealSecondsUntilDue(const Time& now) const;

private:
    void Resume(detail::RoutineEntry& entry);
    void Compact();
    [[nodiscard]] std::shared_ptr<detail::RoutineEntry> NewEntry();

    std::vector<std::shared_ptr<detail::RoutineEntry>> m_Entries;
    // Entries of ended routines, ready for the next start, and the compaction's list, kept
    // between frames so that a warm scheduler allocates nothing.
    std::vector<std::shared_ptr<detail::RoutineEntry>> m_Spare;
    SpareList<std::shared_ptr<detail::RoutineEntry>> m_Finished;
    uint64_t m_NextGeneration = 1;
    int m_PassDepth = 0;
};

}  // namespace engine
