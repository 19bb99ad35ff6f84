#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Callback.h"
#include "engine/TweenHandle.h"

namespace engine {

class GameObject;

// Creates tweens. Tweens of a GameObject run in that object's world, use the object as their
// target (kill them with Tweens::Kill(&object)) and stop silently when it is destroyed; the
// others run in World::Current() and have no target until one is set. Without a world nothing
// is created, an error is logged and the handle is empty.
//
// Defaults: game time, ease OUT_QUAD, one loop, no delay. A duration of 0 lands on the end value
// in the first pass. See TweenManager for when a tween starts and TweenHandle for the settings.
class Tweens {
public:
    Tweens() = delete;

    // World position of the object to `to`.
    static TweenHandle Move(GameObject& target, const glm::vec3& to, float seconds);
    static TweenHandle MoveLocal(GameObject& target, const glm::vec3& to, float seconds);
    // Local scale.
    static TweenHandle Scale(GameObject& target, const glm::vec3& to, float seconds);
    static TweenHandle Scale(GameObject& target, float to, float seconds);
    // Shakes the local scale / local position around its value at the start and returns to it;
    // `vibrato` swings per second, `elasticity` (0 to 1) the strength of the swings back.
    static TweenHandle PunchScale(GameObject& target, const glm::vec3& punch, float seconds,
                                  int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchPosition(GameObject& target, const glm::vec3& punch, float seconds,
                                     int vibrato = 10, float elasticity = 1.0f);
    // The same shake on any vector.
    static TweenHandle Punch(Callback<glm::vec3()> getter, Callback<void(const glm::vec3&)> setter,
                             const glm::vec3& punch, float seconds, int vibrato = 10,
                             float elasticity = 1.0f);

    // From the getter's value (read when the delay ends) to `to`.
    static TweenHandle To(Callback<float()> getter, Callback<void(float)> setter, float to,
                          float seconds);
    static TweenHandle To(Callback<glm::vec2()> getter, Callback<void(const glm::vec2&)> setter,
                          const glm::vec2& to, float seconds);
    static TweenHandle To(Callback<glm::vec3()> getter, Callback<void(const glm::vec3&)> setter,
                          const glm::vec3& to, float seconds);
    // A colour (red, green, blue, alpha).
    static TweenHandle Color(Callback<glm::vec4()> getter, Callback<void(const glm::vec4&)> setter,
                             const glm::vec4& to, float seconds);
    // Only the alpha of a colour; red, green and blue are read again at every pass, so another
    // tween may drive them meanwhile.
    static TweenHandle Fade(Callback<glm::vec4()> getter, Callback<void(const glm::vec4&)> setter,
                            float alpha, float seconds);

    // From `from` to `to`, handing each value to `setter`.
    static TweenHandle Value(float from, float to, float seconds, Callback<void(float)> setter);
    static TweenHandle Value(const glm::vec2& from, const glm::vec2& to, float seconds,
                             Callback<void(const glm::vec2&)> setter);
    static TweenHandle Value(const glm::vec3& from, const glm::vec3& to, float seconds,
                             Callback<void(const glm::vec3&)> setter);

    // Runs `action` after `seconds` (game time unless set to real time).
    static TweenHandle DelayedCall(float seconds, Callback<void()> action);
    // An empty timeline to fill with Append, Join, Insert, intervals and callbacks.
    static SequenceHandle NewSequence();

    // Kills the current world's tweens whose target id is `target`; returns how many.
    static int Kill(const void* target, bool complete = false);
    [[nodiscard]] static bool IsTweening(const void* target);
};

}  // namespace engine
