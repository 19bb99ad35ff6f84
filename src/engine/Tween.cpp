#include "engine/Tween.h"

namespace engine {
void TweenManager::Update(float /*gameDelta*/, float /*realDelta*/) {}
void TweenManager::KillAll() {}
}  // namespace engine
