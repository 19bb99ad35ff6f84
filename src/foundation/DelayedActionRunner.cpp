/*
 * Wraps callbacks in coroutines and runs them on a single runner component that is found or
 * created on demand. Play and PlayMany build a routine and pass it to Begin, which gets the runner
 * from Instance and starts it there. The static s_Runner is the shared state: Instance fills it,
 * and OnDisable, OnDestroy and ResetStatics clear it.
 */
#include "foundation/DelayedActionRunner.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/StaticTables.h"
#include "engine/World.h"
#include "foundation/WaitForSecondCache.h"

namespace {

// A weak reference, so it does not keep the runner alive; Instance makes a new one when it yields
// null.
engine::Weak<DelayedActionRunner> s_Runner;

// Parameters are taken by value: a coroutine keeps its own copies in its frame.
engine::Routine PlayRoutine(DelayedActionRunner::Action action, float delay) {
    co_await WaitForSecondCache::GetWFSCache(delay);
    if (action) {
        action();
    }
}

engine::Routine PlayUntilRoutine(DelayedActionRunner::Action action, float delay,
                                 DelayedActionRunner::Condition req) {
    co_await WaitForSecondCache::GetWFSCache(delay);
    co_await engine::WaitUntil(std::move(req));
    if (action) {
        action();
    }
}

engine::Routine PlayManyRoutine(float timeDelay, float timeBetween,
                                std::vector<DelayedActionRunner::Action> actions) {
    co_await WaitForSecondCache::GetWFSCache(timeDelay);
    const engine::WaitForSeconds& between = WaitForSecondCache::GetWFSCache(timeBetween);
    for (const DelayedActionRunner::Action& action : actions) {
        if (action) {
            action();
        }
        // An empty action still uses up its interval. With a delay of 1 and 0.5 between, three
        // actions run at about 1, 1.5 and 2 seconds, and the routine ends at about 2.5.
        co_await between;
    }
}

engine::Routine DoRoutine(DelayedActionRunner::Action action) {
    if (action) {
        action();
    }
    co_await engine::NextFrame();
}

}  // namespace

engine::RoutineHandle DelayedActionRunner::Play(Action action, float delay) {
    return Begin(PlayRoutine(std::move(action), delay));
}

engine::RoutineHandle DelayedActionRunner::Play(Action action, float delay, Condition req) {
    return Begin(PlayUntilRoutine(std::move(action), delay, std::move(req)));
}

engine::RoutineHandle DelayedActionRunner::PlayMany(float timeDelay, float timeBetween,
                                                    std::vector<Action> actions) {
    return Begin(PlayManyRoutine(timeDelay, timeBetween, std::move(actions)));
}

engine::Routine DelayedActionRunner::Do(Action action) {
    return DoRoutine(std::move(action));
}

engine::RoutineHandle DelayedActionRunner::Begin(engine::Routine routine) {
    DelayedActionRunner* runner = Instance();
    if (runner == nullptr) {
        engine::Log::Warning("DelayedActionRunner: no world is running, the routine is dropped.");
        return {};
    }
    return runner->StartRoutine(std::move(routine));
}

// Goes through Current rather than Instance, so that stopping a routine never creates a runner.
void DelayedActionRunner::End(const engine::RoutineHandle& handle) {
    if (DelayedActionRunner* runner = Current()) {
        runner->StopRoutine(handle);
    }
}

DelayedActionRunner* DelayedActionRunner::Instance() {
    if (DelayedActionRunner* existing = Current()) {
        return existing;
    }
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        return nullptr;
    }
    engine::RegisterStaticReset(&ResetStatics);
    engine::GameObject& holder = world->CreateObject("DelayedActionRunner");
    s_Runner = &holder.AddComponent<DelayedActionRunner>();
    return s_Runner.Get();
}

DelayedActionRunner* DelayedActionRunner::Current() {
    return s_Runner.Get();
}

void DelayedActionRunner::OnDisable() {
    if (m_Closing) {
        return;
    }
    // Set before the Destroy below, which can bring control back into OnDisable.
    m_Closing = true;
    StopAllRoutines();
    // Clears the reference only if it is still this runner's, so a successor already registered
    // stays reachable.
    if (s_Runner.Get() == this) {
        s_Runner.Reset();
    }
    // Also reached while the object is being destroyed; destroying it again is a no-op.
    GetWorld().Destroy(GetGameObject());
}

void DelayedActionRunner::OnDestroy() {
    if (s_Runner.Get() == this) {
        s_Runner.Reset();
    }
}

void DelayedActionRunner::ResetStatics() {
    s_Runner.Reset();
}
