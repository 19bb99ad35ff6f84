#pragma once

#include "flow/MonoSingleton.h"

class PlayerData;
class GameManager;
class ConfigController;

// The application root: caps the frame rate, creates the player profile and, when it starts,
// the pool controllers.
class Facade : public MonoSingleton<Facade> {
public:
    static constexpr int TargetFrameRate = 60;

    // Created by the root when it wakes.
    ::PlayerData* PlayerData = nullptr;
    // Objects of the first world, wired when it is built.
    ::GameManager* GameManager = nullptr;
    ::ConfigController* ConfigController = nullptr;

    // Runs once, when the root starts: copies the "CreateController" template (the pools
    // preload), then the "ObjectPooling" template. A missing template is reported and skipped.
    void Initialize();
    // One default vibration, when the player has vibration on (VibrateState 1).
    void Vibrate();

protected:
    void Awake() override;
    void Start() override { Initialize(); }

private:
    void CopyTemplate(const char* name);
};
