/*
 * Builds the tween objects behind the public calls and hands them to a world's TweenManager, which
 * returns the handle. Calls that take a GameObject register the tween in that object's own world
 * and tie it to the object. Calls that work through callbacks, and new sequences, use the current
 * world and give an inactive handle when there is none. Tweens::Kill and IsTweening ask the
 * current world only.
 */
#include "engine/Tweens.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/BlockPool.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TweenKinds.h"
#include "engine/World.h"

namespace engine {

namespace {

// Tweens live in blocks of the block pool: making one during play takes nothing from the heap.
template <class T, class... A>
std::shared_ptr<T> MakeTween(A&&... arguments) {
    // allocate_shared normally puts the object and its reference counts in one allocation. A
    // handle that is kept around therefore holds on to that memory even after the tween itself has
    // been destroyed.
    return std::allocate_shared<T>(BlockAllocator<T>(), std::forward<A>(arguments)...);
}

TweenManager* CurrentManager() {
    World* world = World::Current();
    if (world == nullptr) {
        Log::Error("Tweens: no world is running, the tween was not created");
        return nullptr;
    }
    return &world->GetTweens();
}

// Registers a tween of `target` in the target's own world, watching it.
TweenHandle AddForObject(GameObject& target, std::shared_ptr<detail::TweenBase> tween) {
    // A destroyed target gives an inactive handle without a log entry, and the tween just built is
    // dropped.
    if (target.IsDestroyed()) {
        return {};
    }
    // The id and the watch are set before Add, so the manager receives a tween that is already
    // tied to its target.
    tween->TargetId = &target;
    tween->Watched = Weak<Object>(&target);
    tween->WatchesTarget = true;
    return target.GetWorld().GetTweens().Add(std::move(tween));
}

// Nothing ties such a tween to an object, so a caller whose callbacks point at one has to add
// SetTarget. Without a world the tween is dropped here, along with its callbacks.
TweenHandle AddToCurrent(std::shared_ptr<detail::TweenBase> tween) {
    TweenManager* manager = CurrentManager();
    return manager != nullptr ? manager->Add(std::move(tween)) : TweenHandle();
}

// The start is not known yet: the tween reads it through the getter once the delay is over. An
// empty getter leaves the start at T{}.
template <class T, class Getter, class Setter>
TweenHandle AddValue(Getter getter, Setter setter, const T& to, float seconds) {
    return AddToCurrent(
        MakeTween<detail::ValueTween<T>>(Callback<T()>(std::move(getter)),
                                         Callback<void(const T&)>(std::move(setter)), to, seconds));
}

template <class T, class Setter>
TweenHandle AddFromTo(const T& from, const T& to, float seconds, Setter setter) {
    // The getter stays empty because SetFrom supplies the start. That has to happen before the
    // tween is handed over, as a TweenHandle offers no way to set it.
    auto tween = MakeTween<detail::ValueTween<T>>(
        Callback<T()>(), Callback<void(const T&)>(std::move(setter)), to, seconds);
    tween->SetFrom(from);
    return AddToCurrent(std::move(tween));
}

}  // namespace

TweenHandle Tweens::Move(GameObject& target, const glm::vec3& to, float seconds) {
    // The callbacks keep a plain pointer and rely on the watch set by AddForObject, which stops
    // the tween once the object is gone. The other calls that take a GameObject work the same way.
    GameObject* object = &target;
    return AddForObject(
        target,
        MakeTween<detail::ValueTween<glm::vec3>>(
            [object] { return object->transform.GetPosition(); },
            [object](const glm::vec3& v) { object->transform.SetPosition(v); }, to, seconds));
}

TweenHandle Tweens::MoveLocal(GameObject& target, const glm::vec3& to, float seconds) {
    GameObject* object = &target;
    return AddForObject(
        target,
        MakeTween<detail::ValueTween<glm::vec3>>(
            [object] { return object->transform.LocalPosition; },
            [object](const glm::vec3& v) { object->transform.LocalPosition = v; }, to, seconds));
}

TweenHandle Tweens::Scale(GameObject& target, const glm::vec3& to, float seconds) {
    GameObject* object = &target;
    return AddForObject(
        target,
        MakeTween<detail::ValueTween<glm::vec3>>(
            [object] { return object->transform.LocalScale; },
            [object](const glm::vec3& v) { object->transform.LocalScale = v; }, to, seconds));
}

TweenHandle Tweens::Scale(GameObject& target, float to, float seconds) {
    // Fills all three components: 2 becomes (2, 2, 2).
    return Scale(target, glm::vec3(to), seconds);
}

// `punch` is added to the scale found at the start: from scale 1, a punch of 0.2 peaks at 1.2 with
// the first swing. A punch started in the middle of another takes the scale of that moment as the
// one to settle on.
TweenHandle Tweens::PunchScale(GameObject& target, const glm::vec3& punch, float seconds,
                               int vibrato, float elasticity) {
    GameObject* object = &target;
    return AddForObject(
        target, MakeTween<detail::PunchTween>(
                    [object] { return object->transform.LocalScale; },
                    [object](const glm::vec3& v) { object->transform.LocalScale = v; }, punch,
                    seconds, vibrato, elasticity));
}

TweenHandle Tweens::PunchPosition(GameObject& target, const glm::vec3& punch, float seconds,
                                  int vibrato, float elasticity) {
    GameObject* object = &target;
    return AddForObject(
        target, MakeTween<detail::PunchTween>(
                    [object] { return object->transform.LocalPosition; },
                    [object](const glm::vec3& v) { object->transform.LocalPosition = v; }, punch,
                    seconds, vibrato, elasticity));
}

TweenHandle Tweens::Punch(Callback<glm::vec3()> getter, Callback<void(const glm::vec3&)> setter,
                          const glm::vec3& punch, float seconds, int vibrato, float elasticity) {
    return AddToCurrent(MakeTween<detail::PunchTween>(std::move(getter), std::move(setter), punch,
                                                      seconds, vibrato, elasticity));
}

TweenHandle Tweens::To(Callback<float()> getter, Callback<void(float)> setter, float to,
                       float seconds) {
    // ValueTween hands its setter a const float&, so the by-value callback needs a wrapper. The
    // wrapper is never empty, which is why the test for a missing setter has to be inside it.
    return AddValue<float>(
        std::move(getter),
        [set = std::move(setter)](const float& v) {
            if (set) {
                set(v);
            }
        },
        to, seconds);
}

TweenHandle Tweens::To(Callback<glm::vec2()> getter, Callback<void(const glm::vec2&)> setter,
                       const glm::vec2& to, float seconds) {
    // The callback types match those of ValueTween, so they go in unwrapped and its Render does
    // the test for an empty setter.
    return AddValue<glm::vec2>(std::move(getter), std::move(setter), to, seconds);
}

TweenHandle Tweens::To(Callback<glm::vec3()> getter, Callback<void(const glm::vec3&)> setter,
                       const glm::vec3& to, float seconds) {
    return AddValue<glm::vec3>(std::move(getter), std::move(setter), to, seconds);
}

TweenHandle Tweens::Color(Callback<glm::vec4()> getter, Callback<void(const glm::vec4&)> setter,
                          const glm::vec4& to, float seconds) {
    // Blends all four components, alpha included; Fade leaves the other three alone.
    return AddValue<glm::vec4>(std::move(getter), std::move(setter), to, seconds);
}

TweenHandle Tweens::Fade(Callback<glm::vec4()> getter, Callback<void(const glm::vec4&)> setter,
                         float alpha, float seconds) {
    // Tested up front because the lambdas below call both without a check, and ValueTween would
    // only see the lambdas, which are never empty.
    if (!getter || !setter) {
        Log::Error("Tweens: Fade needs a colour getter and setter");
        return {};
    }
    // The getter serves both sides: copy it before either side takes it.
    Callback<glm::vec4()> read = getter;
    return AddValue<float>([get = std::move(read)] { return get().a; },
                           [get = std::move(getter), set = std::move(setter)](const float& a) {
                               // The colour is read afresh on every pass and only its alpha
                               // replaced, so changes made to red, green or blue during the fade
                               // are kept.
                               glm::vec4 colour = get();
                               colour.a = a;
                               set(colour);
                           },
                           alpha, seconds);
}

TweenHandle Tweens::Value(float from, float to, float seconds, Callback<void(float)> setter) {
    // Wrapped for the same reason as the setter of the float To.
    return AddFromTo<float>(from, to, seconds, [set = std::move(setter)](const float& v) {
        if (set) {
            set(v);
        }
    });
}

TweenHandle Tweens::Value(const glm::vec2& from, const glm::vec2& to, float seconds,
                          Callback<void(const glm::vec2&)> setter) {
    return AddFromTo<glm::vec2>(from, to, seconds, std::move(setter));
}

TweenHandle Tweens::Value(const glm::vec3& from, const glm::vec3& to, float seconds,
                          Callback<void(const glm::vec3&)> setter) {
    return AddFromTo<glm::vec3>(from, to, seconds, std::move(setter));
}

// The wait is stored as the tween's delay, and its loop has no length. SetDelay on the returned
// handle therefore replaces the wait instead of adding to it: a call after 2 s given SetDelay(1)
// runs after 1 s. Negative seconds count as 0.
TweenHandle Tweens::DelayedCall(float seconds, Callback<void()> action) {
    return AddToCurrent(
        MakeTween<detail::DelayedCallTween>(std::max(seconds, 0.0f), std::move(action)));
}

SequenceHandle Tweens::NewSequence() {
    TweenManager* manager = CurrentManager();
    return manager != nullptr ? manager->AddSequence() : SequenceHandle();
}

// Having no world is no error here, as there is then nothing to kill. A tween on an object of
// another world is not found this way, since it was registered in that object's world; use its
// handle instead.
int Tweens::Kill(const void* target, bool complete) {
    World* world = World::Current();
    return world != nullptr ? world->GetTweens().Kill(target, complete) : 0;
}

// Like Kill, this asks the current world only and answers false without logging when there is
// none.
bool Tweens::IsTweening(const void* target) {
    World* world = World::Current();
    return world != nullptr && world->GetTweens().IsTweening(target);
}

}  // namespace engine
