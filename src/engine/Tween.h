#pragma once

namespace engine {

// Runs the tweens of one world (filled in by the tween library).
class TweenManager {
public:
    void Update(float gameDelta, float realDelta);
    void KillAll();
};

}  // namespace engine
