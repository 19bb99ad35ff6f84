#include "ui/pfb_Result.h"

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/ResultManager.h"
#include "flow/level/LevelData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/LevelScope.h"
#include "foundation/SaturatingAdd.h"
#include "pieces/CreatorWellController.h"
#include "pieces/LevelParts.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"

namespace {
using EndArgument = engine::Delegate<void(::END_STATE)>;
}  // namespace

// The banner is gone before the popup takes its place.
static_assert(WinBanner::FadeStartSeconds + WinBanner::FadeSeconds <
              pfb_Result::WinPopupDelaySeconds);

void pfb_Result::Awake() {
    UIBehavior::Awake();
    m_Events.Add<::END_STATE>(EventID::m_end_game, EndArgument::Bind<&pfb_Result::EndState>(this));
}

void pfb_Result::OnDestroy() {
    m_Events.RemoveAll();
}

void pfb_Result::EndState(::END_STATE state) {
    ActiveNormalPopup(true);
    const bool win = state == ::END_STATE::WIN;
    if (PopupWin != nullptr) {
        PopupWin->GetGameObject().SetActive(false);
    }
    if (PopupLose != nullptr) {
        PopupLose->GetGameObject().SetActive(false);
    }
    if (WinBanner != nullptr) {
        WinBanner->Hide();
    }
    // A win still waiting from an earlier end would open over this one.
    StopRoutine(m_WinDelay);
    if (win) {
        RateWin();
        if (WinBanner != nullptr) {
            const PlayerData* profile = Facade::CurrentPlayerData();
            WinBanner->Play(profile != nullptr && profile->ReducedMotion());
        }
        // Work of the level: a board left before the popup is up (the map maker's Escape during
        // the wait) shows no win and asks for no ad.
        m_WinDelay = LevelScope::Start(*this, ShowWinLater());
    } else {
        ShowPopupAfterAd(PopupLose);
    }
}

void pfb_Result::RateWin() {
    PopupWin::StarResult result;
    if (const CreatorWellController* well = LevelParts::Well()) {
        result.SummonsLeft = well->GetCurrentCreateNumber();
    }
    if (const LevelData* level = LevelParts::Data()) {
        result.Thresholds = level->GetStarThresholds();
    }
    if (PopupWin != nullptr) {
        PopupWin->SetStarResult(result);
    }
    PlayerData* profile = Facade::CurrentPlayerData();
    if (profile == nullptr) {
        return;
    }
    // The win has already raised the profile's level; the result manager still knows the level
    // won (at the largest level number the raise changes nothing). An end announced without it:
    // the level before the profile's.
    const GameManager* levelManager = GameManager::Existing();
    const std::optional<int32_t> beingWon =
        levelManager != nullptr && levelManager->ResultManager != nullptr
            ? levelManager->ResultManager->LevelBeingWon()
            : std::nullopt;
    const int32_t won = beingWon.value_or(SaturatingAdd(profile->GetCurrentLevel(), -1));
    profile->RecordLevelStars(won, result.Stars());
    engine::Log::Info("Level " + std::to_string(won) + " won with " +
                      PopupWin::SummonsLeftText(result.SummonsLeft) + ": " +
                      std::to_string(result.Stars()) + (result.Stars() == 1 ? " star" : " stars") +
                      " (2 from " + std::to_string(result.Thresholds.TwoStars) + ", 3 from " +
                      std::to_string(result.Thresholds.ThreeStars) + ")");
}

engine::Routine pfb_Result::ShowWinLater() {
    co_await engine::WaitForSecondsRealtime(WinPopupDelaySeconds);
    ShowPopupAfterAd(PopupWin);
}

void pfb_Result::ShowPopupAfterAd(engine::Component* popup) {
    if (AdmobManager* ads = AdManager::Instance()) {
        ads->ShowInterstitial();
    }
    if (popup != nullptr) {
        popup->GetGameObject().SetActive(true);
    }
}
