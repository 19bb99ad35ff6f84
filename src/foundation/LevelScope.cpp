/*
 * Tracks the work of the level being played so that it can be ended in one go. Routines are kept
 * as handles in a file-wide list, while tweens are filed with TweenHandler under tw_Level. Close
 * stops the routines, then kills the tweens, then returns the pooled copies; RunningCount reads
 * the same two records.
 */
#include "foundation/LevelScope.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/StaticTables.h"
#include "engine/World.h"
#include "foundation/SmartPool.h"
#include "foundation/TweenHandler.h"
#include "foundation/TweenID.h"

namespace {

// The level's routines; handles of ended ones are dropped when the list would otherwise grow.
std::vector<engine::RoutineHandle> s_Routines;

void ResetRoutines() {
    s_Routines.clear();
    s_Routines.shrink_to_fit();
}

void EnsureResetRegistered() {
    // The static initializer runs once, so repeated Start calls register the reset a single time.
    static const bool registered = (engine::RegisterStaticReset(&ResetRoutines), true);
    (void)registered;
}

}  // namespace

engine::RoutineHandle LevelScope::Start(engine::Component& owner, engine::Routine routine) {
    EnsureResetRegistered();
    engine::RoutineHandle handle = owner.StartRoutine(std::move(routine));
    if (!handle.IsRunning()) {
        return handle;  // ended before its first wait
    }
    // Pruning waits until the list is full: with 4 of 4 slots used and 3 routines ended, one
    // handle stays and the new one fits without reallocating.
    if (s_Routines.size() == s_Routines.capacity()) {
        std::erase_if(s_Routines, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    }
    s_Routines.push_back(handle);
    return handle;
}

engine::TweenHandle LevelScope::Keep(engine::TweenHandle tween) {
    TweenHandler::AddTweener(TweenID::tw_Level, tween);
    return tween;
}

void LevelScope::Close() {
    if (engine::World* world = engine::World::Current()) {
        // Out of the list first: a routine's own cleanup may start or stop others.
        std::vector<engine::RoutineHandle> running;
        running.swap(s_Routines);
        for (const engine::RoutineHandle& handle : running) {
            world->GetRoutines().Stop(handle);
        }
        running.clear();
        s_Routines.swap(running);  // keeps the capacity for the next level
    } else {
        // With no current world there is no scheduler to stop the routines through, so the handles
        // are just dropped.
        s_Routines.clear();
    }
    TweenHandler::KillAllTween(TweenID::tw_Level);
    if (Core::Pool::SmartPool* pools = Core::Pool::SmartPool::Existing()) {
        pools->ReturnPoolAll();
    }
}

std::size_t LevelScope::RunningCount() {
    const auto routines = static_cast<std::size_t>(
        std::count_if(s_Routines.begin(), s_Routines.end(),
                      [](const engine::RoutineHandle& h) { return h.IsRunning(); }));
    std::size_t tweens = 0;
    // Without a tw_Level record the tween count stays 0.
    if (const TweenMemory* level = TweenHandler::Find(TweenID::tw_Level)) {
        tweens = static_cast<std::size_t>(
            std::count_if(level->ListTween.begin(), level->ListTween.end(),
                          [](const engine::TweenHandle& t) { return t.IsActive(); }));
    }
    return routines + tweens;
}
