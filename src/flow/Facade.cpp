#include "flow/Facade.h"

#include "engine/IHaptics.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "meta/PlayerData.h"
#include "ui/AssetsManager.h"
#include "ui/UIManager.h"

void Facade::Awake() {
    GetWorld().GetTime().TargetFrameRate = TargetFrameRate;
    if (!SingletonAwake()) {
        return;
    }
    engine::GameObject& holder = GetWorld().CreateObject("PlayerData");
    PlayerData = &holder.AddComponent<::PlayerData>();
}

void Facade::Initialize() {
    CopyTemplate("CreateController");
    engine::GameObject& screens = GetWorld().CreateObject("UIManager");
    screens.AddComponent<UIManager>().Initialize();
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

void Facade::Vibrate() {
    if (PlayerData != nullptr && PlayerData->GetVibrateState() == 1) {
        GetWorld().GetHaptics().Vibrate();
    }
}
