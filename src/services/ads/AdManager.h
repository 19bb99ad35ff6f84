#pragma once

class AdmobManager;

// The game's way to the ads: AdManager::Instance()->ShowInterstitial() and friends.
class AdManager {
public:
    // The manager of the current world (see MonoSingleton for what happens when there is none).
    [[nodiscard]] static AdmobManager* Instance();
    // Setting the instance does nothing: the world's manager is the only one.
    static void SetInstance(AdmobManager* /*ignored*/) {}
};
