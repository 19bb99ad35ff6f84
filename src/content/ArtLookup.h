#pragma once

#include <string_view>

namespace engine {
class Sprite;
}

// Sprites of the first world's two atlases by key, for templates while a copy is built. Null
// when the root or its assets are not there yet (the copy then shows no picture) or the key is
// missing (the atlas warns once).
[[nodiscard]] const engine::Sprite* GameplaySprite(std::string_view key);
[[nodiscard]] const engine::Sprite* InterfaceSprite(std::string_view key);
