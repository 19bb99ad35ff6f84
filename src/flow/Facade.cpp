/*
 * Sets the root up in two steps: Awake makes the profile and the haptic component, then Initialize
 * copies two templates and builds the screens between them. The sprite lookups and Vibrate forward
 * to other objects, and give null or do nothing while those are not set.
 */
#include "flow/Facade.h"

#include "engine/IHaptics.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "flow/AssetsManager.h"
#include "flow/HapticFeedback.h"
#include "flow/PlayerData.h"
#include "foundation/Utils.h"

void Facade::Awake() {
    // Comes before the singleton check, so the cap is applied even when that check fails and the
    // rest is skipped.
    GetWorld().GetTime().TargetFrameRate = TargetFrameRate;
    if (!SingletonAwake()) {
        return;
    }
    engine::GameObject& holder = GetWorld().CreateObject("PlayerData");
    // The leading :: is needed: inside the class, plain PlayerData names the pointer member, not
    // the type.
    PlayerData = &holder.AddComponent<::PlayerData>();
    GetGameObject().AddComponent<HapticFeedback>();
}

void Facade::Initialize() {
    CopyTemplate("CreateController");
    if (BuildScreens) {
        BuildScreens();
    } else {
        engine::Log::Error("The root has no screens to build: the game starts without them");
    }
    CopyTemplate("ObjectPooling");
}

const engine::Sprite* Facade::GetSpriteUI(std::string_view key) const {
    return AssetsManager != nullptr ? AssetsManager->GetSpriteUI(key) : nullptr;
}

const engine::Sprite* Facade::GetSpriteGameplay(std::string_view key) const {
    return AssetsManager != nullptr ? AssetsManager->GetSpriteGameplay(key) : nullptr;
}

void Facade::CopyTemplate(const char* name) {
    const engine::Prefab* prefab = Utils::ResourcesLoadPrefab(name);
    if (prefab == nullptr) {
        engine::Log::Error(std::string("Khong load dc: ") + name);
        return;
    }
    GetWorld().Instantiate(*prefab);
}

void Facade::Vibrate(int32_t milliseconds) {
    if (PlayerData != nullptr && PlayerData->GetVibrateState() == 1) {
        GetWorld().GetHaptics().Vibrate(milliseconds);
    }
}
