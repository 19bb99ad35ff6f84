/*
 * Looks sprites up by key in one of two atlases; an atlas that was never set gives null, the same
 * answer as a missing key.
 */
#include "flow/AssetsManager.h"

#include "engine/Atlas.h"

namespace {

const engine::Sprite* FindIn(const engine::Atlas* atlas, std::string_view key) {
    return atlas != nullptr ? atlas->Find(key) : nullptr;
}

}  // namespace

const engine::Sprite* AssetsManager::GetSpriteUI(std::string_view key) const {
    return FindIn(SourceUI, key);
}

const engine::Sprite* AssetsManager::GetSpriteGameplay(std::string_view key) const {
    return FindIn(SourceGameplay, key);
}
