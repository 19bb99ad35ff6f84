#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The win popup of the result screen: the coin reward, next level and home. The reward is
// computed from the level number already raised by the win and paid when the popup is left.
class PopupWin : public engine::Component {
public:
    engine::ui::Button* btnNextLevel = nullptr;
    engine::ui::Button* btnHome = nullptr;
    engine::ui::Text* txtGoldReward = nullptr;
    // Coins paid for the level just won.
    int32_t GoldRewardNum = 0;

    // The profile's current level x 2 + 100 (the level after the one won).
    [[nodiscard]] static int32_t RewardForLevel(int32_t currentLevel) {
        return currentLevel * 2 + 100;
    }

    // GoldRewardNum from the profile's level, shown in txtGoldReward.
    void UpdateUI();
    // Coins += GoldRewardNum.
    void EarnGoldReward();
    // "despawn", START of the profile's level, result hidden, gameplay shown, coins paid.
    void OnNextLevel();
    // "despawn", result hidden, home shown and refreshed, coins paid.
    void OnClickHome();

protected:
    void Awake() override;
    // Each time it is shown: LEVEL_COMPLETE, then UpdateUI.
    void OnEnable() override;
};
