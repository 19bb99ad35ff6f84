#pragma once

#include <string_view>

#include "engine/Component.h"

namespace engine {
class Atlas;
class Sprite;
}  // namespace engine

// Where screens and board pieces find their pictures by key: the interface atlas (goal icons,
// target icons, star badges, buttons) and the gameplay atlas (cell textures, pieces, effects).
// The atlases belong to whoever set them up (the first world's art holder); this only points
// at them.
class AssetsManager final : public engine::Component {
public:
    engine::Atlas* SourceUI = nullptr;
    engine::Atlas* SourceGameplay = nullptr;

    // The sprite named `key` in SourceUI. Null when the key is not there (the atlas warns once
    // per missing key) or no atlas is set.
    [[nodiscard]] const engine::Sprite* GetSpriteUI(std::string_view key) const;
    // The same, in SourceGameplay.
    [[nodiscard]] const engine::Sprite* GetSpriteGameplay(std::string_view key) const;
};
