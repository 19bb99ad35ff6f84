#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/IHaptics.h"
#include "foundation/MonoSingleton.h"

namespace engine {
class Camera;
class Sprite;
}  // namespace engine

class PlayerData;
class GameManager;
class ConfigController;
class AssetsManager;
class TutorialController;

// The application root: caps the frame rate, creates the player profile and the haptic feedback
// and, when it starts, the pool controllers and the screens.
class Facade : public MonoSingleton<Facade> {
public:
    static constexpr int TargetFrameRate = 60;

    // Created by the root when it wakes.
    ::PlayerData* PlayerData = nullptr;
    // The root's profile; null before the root exists.
    [[nodiscard]] static ::PlayerData* CurrentPlayerData() {
        const Facade* root = Existing();
        return root != nullptr ? root->PlayerData : nullptr;
    }
    // Objects of the first world, wired when it is built.
    ::GameManager* GameManager = nullptr;
    ::ConfigController* ConfigController = nullptr;
    ::AssetsManager* AssetsManager = nullptr;
    // Runs the lessons of the first start; wired when the first world is built.
    ::TutorialController* TutorialController = nullptr;
    // Set before the first frame when a level is started straight from the command line: the
    // home screen then leaves the first start's level and lesson alone.
    bool SkipFirstRunLesson = false;
    // The camera that shows the board, and the one the screens are drawn for.
    engine::Camera* CAM_Main = nullptr;
    engine::Camera* CAM_UI = nullptr;

    // Makes the screen registry and its screens and wires them to the game; set by whoever
    // assembles the first world, run by Initialize between the two pools.
    std::function<void()> BuildScreens;

    // Runs once, when the root starts: copies the "CreateController" template (the pools
    // preload), builds the screens (BuildScreens), then copies the "ObjectPooling" template. A
    // missing template is reported and skipped.
    void Initialize();
    // One vibration of `milliseconds`, when the player has vibration on (VibrateState 1).
    void Vibrate(int32_t milliseconds = engine::IHaptics::DefaultMilliseconds);
    // Sprites by key from the interface and gameplay atlases; null when missing.
    [[nodiscard]] const engine::Sprite* GetSpriteUI(std::string_view key) const;
    [[nodiscard]] const engine::Sprite* GetSpriteGameplay(std::string_view key) const;

protected:
    void Awake() override;
    void Start() override { Initialize(); }

private:
    void CopyTemplate(const char* name);
};
