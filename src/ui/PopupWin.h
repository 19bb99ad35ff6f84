#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

class PlayerData;

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The win popup of the result screen: the coin reward, next level and home. The reward is
// computed from the level number already raised by the win and paid when the popup is left.
// From the moment it is shown the popup owes the reward, until it is paid once: its buttons pay
// it as their last step, and any other way the popup goes (deactivated or disabled by anything,
// the game sent to the background, the application quitting) pays what is still owed, so a
// shown reward is never lost and never paid twice.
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
    // Coins += GoldRewardNum when the reward of this showing is still owed; nothing otherwise.
    void EarnGoldReward();
    // "despawn", START of the profile's level, result hidden, gameplay shown, coins paid.
    void OnNextLevel();
    // "despawn", result hidden, home shown and refreshed, coins paid.
    void OnClickHome();

protected:
    void Awake() override;
    // Each time it is shown: LEVEL_COMPLETE, then UpdateUI; from then on the reward is owed.
    void OnEnable() override;
    // Each of these pays what is owed. A backgrounded game may be ended by the system without a
    // quit, so the reward is paid on the way to the background too.
    void OnDisable() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

private:
    // The profile of this showing. Held here because the root's single instance is already let
    // go when the application quit reaches this popup.
    engine::Weak<PlayerData> m_Profile;
    bool m_RewardOwed = false;
};
