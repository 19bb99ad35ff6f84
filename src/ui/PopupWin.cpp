/*
 * Presents a won level's stars, summons and coins, and pays the coins. Activation works out the
 * reward, marks it owed and restarts a timed reveal, which Update advances until the count and the
 * last star's pop are both over. ApplyReveal derives the picture from the elapsed seconds, so a
 * long frame skips steps without losing any. The buttons, a disable, the background and a quit all
 * meet in EarnGoldReward, where the owed flag lets one payment through.
 */
#include "ui/PopupWin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/SaturatingAdd.h"
#include "ui/UIBehavior.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

void PopupWin::Awake() {
    UIBehavior::WireButton(btnNextLevel, [this] { OnNextLevel(); });
    UIBehavior::WireButton(btnHome, [this] { OnClickHome(); });
}

void PopupWin::OnEnable() {
    UpdateUI();
    m_Profile = Facade::CurrentPlayerData();
    // Without a profile nothing becomes owed, and later calls to EarnGoldReward return at once.
    m_RewardOwed = m_Profile.Get() != nullptr;
    const PlayerData* profile = m_Profile.Get();
    m_ReducedMotion = profile != nullptr && profile->ReducedMotion();
    m_RevealSeconds = 0.0f;
    // ApplyReveal never shows a count below 0, so -1 makes its first call write the text even for
    // 0.
    m_ShownSummons = -1;
    m_Revealing = true;
    ApplyReveal();
}

void PopupWin::Update() {
    if (!m_Revealing) {
        return;
    }
    m_RevealSeconds += GetTime().UnscaledDeltaTime;
    ApplyReveal();
    // With 7 summons left the count ends at 0.3 + 7 * 0.08 = 0.86 s. With no star earned the pop
    // end below is negative, so the count alone decides.
    const float countEnd =
        FirstStarSeconds + static_cast<float>(m_StarResult.SummonsLeft) * CountStep();
    const float lastPopEnd = StarLightSeconds(m_StarResult.Stars()) + StarPopSeconds;
    if (m_RevealSeconds >= std::max(countEnd, lastPopEnd)) {
        m_Revealing = false;
    } else {
        GetWorld().KeepAwake();  // it moves on its own: a sleeping window would freeze it
    }
}

std::string PopupWin::SummonsLeftText(int32_t summonsLeft) {
    return std::to_string(summonsLeft) + (summonsLeft == 1 ? " summon left" : " summons left");
}

float PopupWin::CountStep() const {
    // Keeps the division below away from zero and negative counts.
    if (m_StarResult.SummonsLeft <= 0) {
        return CountStepSeconds;
    }
    // 30 summons give 1.5 / 30 = 0.05 s a step; up to 18 the fixed 0.08 s is the smaller value and
    // stays.
    return std::min(CountStepSeconds,
                    MaxCountSeconds / static_cast<float>(m_StarResult.SummonsLeft));
}

float PopupWin::StarLightSeconds(int32_t star) const {
    if (star < 1 || star > m_StarResult.Stars()) {
        return -1.0f;
    }
    float lit = FirstStarSeconds;
    for (int32_t next = 2; next <= star; ++next) {
        const float reached =
            FirstStarSeconds +
            static_cast<float>(m_StarResult.Thresholds.SummonsFor(next)) * CountStep();
        // The later of two times wins. If star 2 needs 2 summons, the count gets there at 0.3 + 2
        // * 0.08 = 0.46 s, but the gap holds the star back until 0.6 s.
        lit = std::max(reached, lit + StarGapSeconds);
    }
    return lit;
}

void PopupWin::ApplyReveal() {
    const float t = m_RevealSeconds;
    int32_t shown = 0;
    if (t >= FirstStarSeconds) {
        // A hair over, so a count landing exactly on a step is not lost to rounding.
        constexpr float kRounding = 1e-4f;
        const auto steps =
            static_cast<int32_t>(std::floor((t - FirstStarSeconds) / CountStep() + kRounding));
        // The last pop can outlast the count, so the steps are held at the real number of summons.
        shown = std::clamp(steps, 0, std::max(m_StarResult.SummonsLeft, 0));
    }
    if (shown != m_ShownSummons) {
        m_ShownSummons = shown;
        if (txtSummonsLeft != nullptr) {
            txtSummonsLeft->SetText(SummonsLeftText(shown));
        }
    }
    for (int32_t star = 1; star <= StarCount; ++star) {
        engine::ui::Image* picture = imgStars[static_cast<std::size_t>(star - 1)];
        if (picture == nullptr) {
            continue;
        }
        const float lightAt = StarLightSeconds(star);
        // An unearned star has a negative time, which the second test alone would pass.
        const bool lit = lightAt >= 0.0f && t >= lightAt;
        engine::GameObject& object = picture->GetGameObject();
        if (object.ActiveSelf() != lit) {
            object.SetActive(lit);
        }
        if (lit) {
            const float scale =
                m_ReducedMotion
                    ? 1.0f
                    : engine::EvaluateEase(engine::Ease::OUT_BACK, (t - lightAt) / StarPopSeconds);
            object.transform.LocalScale = {scale, scale, 1.0f};
        }
    }
}

void PopupWin::OnDisable() {
    EarnGoldReward();
}

void PopupWin::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        EarnGoldReward();
    }
}

void PopupWin::OnApplicationQuit() {
    EarnGoldReward();
}

void PopupWin::UpdateUI() {
    const Facade* root = Facade::Existing();
    if (root == nullptr || root->PlayerData == nullptr) {
        return;
    }
    // If the profile now stands at level 8, the reward is 8 + 8 + 100 = 116 coins.
    GoldRewardNum = RewardForLevel(root->PlayerData->GetCurrentLevel());
    if (txtGoldReward != nullptr) {
        txtGoldReward->SetText(std::to_string(GoldRewardNum));
    }
}

void PopupWin::EarnGoldReward() {
    if (!m_RewardOwed) {
        return;
    }
    // Settled before paying, so nothing the coin setter sets off can pay it a second time.
    m_RewardOwed = false;
    if (PlayerData* profile = m_Profile.Get()) {
        profile->SetCoin(SaturatingAdd(profile->GetCoin(), GoldRewardNum));
    }
}

void PopupWin::OnNextLevel() {
    EventHandler::ExecuteEvent(EventID::m_despawn);
    if (GameManager* levelManager = GameManager::Existing()) {
        levelManager->SetGAME_STATE(::GAME_STATE::START);
    }
    if (const UIManager* screens = UIManager::Existing()) {
        screens->SwitchScreen(screens->pfb_Result, screens->pfb_GamePlay);
    }
    // If the screen switch has already disabled this popup, OnDisable has paid and this call finds
    // nothing owed.
    EarnGoldReward();
}

void PopupWin::OnClickHome() {
    EventHandler::ExecuteEvent(EventID::m_despawn);
    if (const UIManager* screens = UIManager::Existing()) {
        screens->SwitchScreen(screens->pfb_Result, screens->HomeScreen());
    }
    EarnGoldReward();
}
