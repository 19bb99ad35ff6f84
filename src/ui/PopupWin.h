#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "flow/level/StarThresholds.h"
#include "foundation/SaturatingAdd.h"

class PlayerData;

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The win popup of the result screen: the stars earned, the summons left, the coin reward, next
// level and home. The reward is computed from the level number already raised by the win and
// paid when the popup is left. From the moment it is shown the popup owes the reward, until it
// is paid once: its buttons pay it as their last step, and any other way the popup goes
// (deactivated or disabled by anything, the game sent to the background, the application
// quitting) pays what is still owed, so a shown reward is never lost and never paid twice.
//
// The stars come in on the interface's real-time clock each time it is shown: the first one pops
// in, then the summons left count up from 0, and each further star pops in as the count reaches
// its threshold, never closer than StarGapSeconds after the one before. With reduced motion the
// stars light without popping.
class PopupWin : public engine::Component {
public:
    static constexpr int32_t StarCount = 3;
    // Real seconds from showing to the first star and the start of the count.
    static constexpr float FirstStarSeconds = 0.3f;
    // Real seconds per summons counted, shortened for a long count so that it takes at most
    // MaxCountSeconds.
    static constexpr float CountStepSeconds = 0.08f;
    static constexpr float MaxCountSeconds = 1.5f;
    // Real seconds of one star's pop, and the least time between two stars lighting.
    static constexpr float StarPopSeconds = 0.35f;
    static constexpr float StarGapSeconds = 0.3f;

    // What the win earned: the summons left in the well as the last goal was done, against the
    // level's thresholds.
    struct StarResult {
        int32_t SummonsLeft = 0;
        StarThresholds Thresholds;

        [[nodiscard]] int32_t Stars() const { return Thresholds.StarsFor(SummonsLeft); }
    };

    engine::ui::Button* btnNextLevel = nullptr;
    engine::ui::Button* btnHome = nullptr;
    engine::ui::Text* txtGoldReward = nullptr;
    // "7 summons left", counting up.
    engine::ui::Text* txtSummonsLeft = nullptr;
    // The earned pictures, first to third, each over its empty place; inactive until lit.
    std::array<engine::ui::Image*, StarCount> imgStars{};
    // Coins paid for the level just won.
    int32_t GoldRewardNum = 0;
    // What every win pays on top of twice the level number.
    static constexpr int32_t BaseGoldReward = 100;

    // Twice the profile's current level (the level after the one won) plus BaseGoldReward, held
    // at the largest coin count for level numbers near the top of the range.
    [[nodiscard]] static int32_t RewardForLevel(int32_t currentLevel) {
        return SaturatingAdd(SaturatingAdd(currentLevel, currentLevel), BaseGoldReward);
    }
    // "0 summons left", "1 summon left", "7 summons left".
    [[nodiscard]] static std::string SummonsLeftText(int32_t summonsLeft);

    // The stars the next showing presents; the result screen sets it at the win.
    void SetStarResult(const StarResult& result) { m_StarResult = result; }
    [[nodiscard]] const StarResult& GetStarResult() const { return m_StarResult; }
    // The summons the count shows now.
    [[nodiscard]] int32_t ShownSummons() const { return m_ShownSummons; }
    // Real seconds after showing at which star `star` (1 to StarCount) lights; negative for a
    // star not earned.
    [[nodiscard]] float StarLightSeconds(int32_t star) const;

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
    // Each time it is shown: UpdateUI, the stars start from none; from then on the reward is
    // owed. The win sound belongs to the banner at the win, not to the popup.
    void OnEnable() override;
    // Each of these pays what is owed. A backgrounded game may be ended by the system without a
    // quit, so the reward is paid on the way to the background too.
    void OnDisable() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;
    // Moves the stars and the count on while they are coming in.
    void Update() override;

private:
    [[nodiscard]] float CountStep() const;
    // Shows the count and the stars as they are `m_RevealSeconds` after showing.
    void ApplyReveal();

    // The profile of this showing. Held here because the root's single instance is already let
    // go when the application quit reaches this popup.
    engine::Weak<PlayerData> m_Profile;
    bool m_RewardOwed = false;

    StarResult m_StarResult;
    float m_RevealSeconds = 0.0f;
    bool m_Revealing = false;
    bool m_ReducedMotion = false;
    int32_t m_ShownSummons = -1;
};
