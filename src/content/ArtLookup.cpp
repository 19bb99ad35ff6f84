/*
 * Looks sprites up by key through the existing Facade, returning null without one; interface
 * lookups also turn away empty keys.
 */
#include "content/ArtLookup.h"

#include "flow/Facade.h"

const engine::Sprite* GameplaySprite(std::string_view key) {
    const Facade* root = Facade::Existing();
    return root != nullptr ? root->GetSpriteGameplay(key) : nullptr;
}

const engine::Sprite* InterfaceSprite(std::string_view key) {
    const Facade* root = Facade::Existing();
    return key.empty() || root == nullptr ? nullptr : root->GetSpriteUI(key);
}
