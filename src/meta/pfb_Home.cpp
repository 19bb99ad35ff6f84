#include "meta/pfb_Home.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "foundation/SaturatingAdd.h"
#include "foundation/SysTime.h"
#include "meta/PopupSettings.h"
#include "meta/TutorialController.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "services/analytics/FirebaseManager.h"
#include "ui/PriceOffer.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

constexpr auto MaxLife() {
    return static_cast<int32_t>(Constant::MaxLife);
}

// 0 to one life's countdown: the countdown never shows more than 30 : 00.
int32_t ClampCountdown(int64_t seconds) {
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, pfb_Home::LifeCountdownSeconds));
}

// "5" -> "05": at least two digits.
std::string TwoDigits(int32_t value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

}  // namespace

void pfb_Home::Start() {
    UIBehavior::WireButton(btnStart, [this] { OnClickStart(); });
    UIBehavior::WireButton(btnGuide, [this] {
        if (PopupGuide != nullptr) {
            PopupGuide->GetGameObject().SetActive(true);
        }
    });
    UIBehavior::WireButton(btnPlusLife, [this] {
        if (PopupBuyMoreLife != nullptr) {
            PopupBuyMoreLife->GetGameObject().SetActive(true);
        }
    });
    UIBehavior::WireButton(btnSettings, [this] {
        if (PopupSettings != nullptr) {
            PopupSettings->GetGameObject().SetActive(true);
        }
    });
    LoadLife();
    UpdateUI();
    CheckDoTut01();
}

void pfb_Home::ActivePopup(bool active) {
    UIBehavior::ActivePopup(active);
    if (active) {
        UpdateUI();
    }
}

void pfb_Home::ActiveNormalPopup(bool active) {
    UIBehavior::ActiveNormalPopup(active);
    if (active) {
        UpdateUI();
    }
}

void pfb_Home::OnClickStart() {
    ::PlayerData* profile = Facade::CurrentPlayerData();
    if (profile == nullptr) {
        return;
    }
    // Lives are not clamped when loaded, so a damaged store may hold a negative count: that is
    // no life either.
    if (profile->GetCurrentLife() <= 0) {
        if (PopupBuyMoreLife != nullptr) {
            PopupBuyMoreLife->GetGameObject().SetActive(true);
        }
        return;
    }
    FirebaseManager::LogEvent(FirebaseManager::m_play_level +
                              std::to_string(profile->GetCurrentLevel()));
    if (GameManager* manager = GameManager::Instance()) {
        manager->SetGAME_STATE(::GAME_STATE::START);
    }
    if (const UIManager* screens = UIManager::Existing()) {
        screens->SwitchScreen(this, screens->pfb_GamePlay);
    } else {
        ActiveNormalPopup(false);
    }
}

void pfb_Home::CheckDoTut01() {
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    const Facade* root = Facade::Existing();
    if (profile == nullptr || profile->GetDoTut01() == 1 ||
        (root != nullptr && root->SkipFirstRunLesson)) {
        return;
    }
    OnClickStart();
    // Without a life no level started (the buy-life popup opened instead): a lesson over the
    // home screen would have no board to teach on.
    if (profile->GetCurrentLife() <= 0) {
        return;
    }
    if (root == nullptr || root->TutorialController == nullptr) {
        engine::Log::Warning("No tutorial controller: the first lesson is skipped");
        return;
    }
    root->TutorialController->Play(1);
}

void pfb_Home::UpdateUI() {
    UIBehavior::UpdateUI();
    if (const ::PlayerData* profile = Facade::CurrentPlayerData();
        profile != nullptr && txtLevel != nullptr) {
        txtLevel->SetText("LEVEL " + std::to_string(profile->GetCurrentLevel()));
    }
    UpdateUICoin();
    UpdateUILife();
    UpdateUIStars();
}

void pfb_Home::UpdateUIStars() {
    if (const ::PlayerData* profile = Facade::CurrentPlayerData();
        profile != nullptr && txtStars != nullptr) {
        txtStars->SetText(std::to_string(profile->GetTotalStars()));
    }
}

void pfb_Home::UpdateUICoin() {
    if (const ::PlayerData* profile = Facade::CurrentPlayerData();
        profile != nullptr && txtCoin != nullptr) {
        txtCoin->SetText(std::to_string(profile->GetCoin()));
    }
    RefreshBuyLife();
}

void pfb_Home::OnLivesChanged(int32_t before, int32_t after) {
    if (after < before && before == MaxLife()) {
        totalSecondRemain = LifeCountdownSeconds;
        StartLifeTimeRoutine();
    }
    if (after == MaxLife()) {
        ActiveRoutineLifeTime(0, false);
    } else {
        UpdateUILife();
    }
}

void pfb_Home::UpdateUILife() {
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    if (profile == nullptr) {
        return;
    }
    if (txtLife != nullptr) {
        txtLife->SetText(std::to_string(profile->GetCurrentLife()) + "/" +
                         std::to_string(MaxLife()));
    }
    if (txtTimeLifeRemain != nullptr) {
        txtTimeLifeRemain->GetGameObject().SetActive(profile->GetCurrentLife() != MaxLife());
    }
    RefreshBuyLife();
}

void pfb_Home::RefreshBuyLife() {
    // An open popup offers the coin purchase by the lives and coins of now; a closed one looks
    // again when it opens.
    if (PopupBuyMoreLife != nullptr && PopupBuyMoreLife->GetGameObject().ActiveInHierarchy()) {
        PopupBuyMoreLife->UpdateUI();
    }
}

void pfb_Home::LoadLife() {
    ::PlayerData* profile = Facade::CurrentPlayerData();
    if (profile == nullptr) {
        return;
    }
    // Real time away, on UTC instants: a daylight-saving or zone change in between costs nothing.
    const std::optional<int64_t> since = SysTime::UtcTicksSince(profile->GetSysTime());
    if (!since) {
        engine::Log::Warning("PlayerData: SysTime \"" + profile->GetSysTime() +
                             "\" is not a time stamp; no lives are caught up");
    }
    // A clock turned back since the stamp (now before it) counts as no time away: the lives stay
    // and the countdown goes on from its last tick.
    const int64_t away = std::max<int64_t>(since.value_or(0), 0);

    const int64_t seconds = away / SysTime::TICKS_PER_SECOND;
    const int64_t minutes = seconds / 60;
    const int64_t gained = minutes / 30;
    // Years away fit an int64 with room to spare; the lives are clamped by the setter.
    const int64_t lives = std::clamp<int64_t>(int64_t{profile->GetCurrentLife()} + gained,
                                              std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
    profile->SetCurrentLife(static_cast<int32_t>(lives));
    if (profile->GetCurrentLife() == MaxLife()) {
        return;
    }
    // The stored tick is taken as far as it can be a countdown (older or damaged stores may hold
    // anything).
    const int64_t lastTick = ClampCountdown(profile->GetLifeTotalSecondRemain());
    const int64_t r = seconds % LifeCountdownSeconds - lastTick;
    totalSecondRemain = ClampCountdown(r < 0 ? -r : r);
    StartLifeTimeRoutine();
}

engine::Routine pfb_Home::LifeTimeRoutine() {
    ::PlayerData* profile = Facade::CurrentPlayerData();
    const engine::WaitForSeconds oneSecond(1.0f);
    while (true) {
        if (totalSecondRemain <= 0) {
            if (profile == nullptr) {
                co_return;
            }
            profile->SetCurrentLife(SaturatingAdd(profile->GetCurrentLife(), 1));
            UpdateUILife();
            // Still short of the maximum: the next life's countdown begins at once instead of
            // leaving 00 : 00 on screen until the next start-up.
            if (profile->GetCurrentLife() >= MaxLife()) {
                co_return;
            }
            totalSecondRemain = LifeCountdownSeconds;
        }
        // The field is open to writes from outside: whatever it was set to, no more than one
        // life's countdown is left.
        totalSecondRemain = ClampCountdown(totalSecondRemain) - 1;
        if (profile != nullptr) {
            profile->SetLifeTotalSecondRemain(totalSecondRemain);
        }
        UpdateTimeUI();
        co_await oneSecond;
    }
}

void pfb_Home::StartLifeTimeRoutine() {
    // Every run works on the same totalSecondRemain: two at once would count twice as fast.
    StopRoutine(m_LifeTime);
    m_LifeTime = StartRoutine(LifeTimeRoutine());
}

void pfb_Home::ActiveRoutineLifeTime(int32_t time, bool b) {
    totalSecondRemain = ClampCountdown(time);
    if (b) {
        StartLifeTimeRoutine();
    } else {
        UpdateUILife();
    }
}

void pfb_Home::UpdateTimeUI() {
    if (txtTimeLifeRemain != nullptr) {
        txtTimeLifeRemain->SetText(GetMinutes() + " : " + GetSeconds());
    }
}

std::string pfb_Home::GetMinutes() const {
    const int32_t minutes = totalSecondRemain / 60;
    return (totalSecondRemain <= 599 ? "0" : "") + std::to_string(minutes);
}

std::string pfb_Home::GetSeconds() const {
    return TwoDigits(totalSecondRemain % 60);
}

// --- PopupBuyMoreLife ---

void PopupBuyMoreLife::Awake() {
    UIBehavior::WireButton(btnClose, [this] { OnClose(); });
    UIBehavior::WireButton(btnBuyByCoin, [this] { OnBuyByCoin(); });
    UIBehavior::WireButton(btnWatchAds, [this] { OnWatchAds(); });
}

void PopupBuyMoreLife::UpdateUI() {
    if (txt_BuyCoin != nullptr) {
        txt_BuyCoin->SetText(std::to_string(Constant::LifePrice));
    }
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    if (profile == nullptr) {
        return;
    }
    const bool full = profile->GetCurrentLife() >= MaxLife();
    PriceOffer::Show(btnBuyByCoin, txtBuyReason,
                     full ? PriceOffer::LivesFull
                          : PriceOffer::CoinReason(profile->GetCoin(), Constant::LifePrice));
    PriceOffer::Show(btnWatchAds, txtAdReason, full ? PriceOffer::LivesFull : std::string_view{});
}

void PopupBuyMoreLife::OnClose() {
    GetGameObject().SetActive(false);
}

void PopupBuyMoreLife::OnBuyByCoin() {
    ::PlayerData* profile = Facade::CurrentPlayerData();
    if (profile == nullptr || profile->GetCoin() < Constant::LifePrice) {
        return;
    }
    // A life bought at the maximum would be clamped away: the coins are kept instead.
    if (profile->GetCurrentLife() >= MaxLife()) {
        return;
    }
    profile->SetCoin(SaturatingAdd(profile->GetCoin(), -static_cast<int32_t>(Constant::LifePrice)));
    profile->SetCurrentLife(SaturatingAdd(profile->GetCurrentLife(), 1));
    OnClose();
}

void PopupBuyMoreLife::OnWatchAds() {
    AdmobManager* ads = AdManager::Instance();
    const ::PlayerData* player = Facade::CurrentPlayerData();
    // Lives earned at the maximum would be clamped away: no ad is shown for nothing.
    if (ads == nullptr || (player != nullptr && player->GetCurrentLife() >= MaxLife())) {
        return;
    }
    // The popup may be closed or gone by the time the reward arrives.
    engine::Weak<PopupBuyMoreLife> self(this);
    ads->ShowRewardAd([self](bool earned) {
        if (!earned) {
            return;
        }
        if (::PlayerData* profile = Facade::CurrentPlayerData()) {
            profile->SetCurrentLife(SaturatingAdd(profile->GetCurrentLife(), LivesPerRewardAd));
        }
        if (PopupBuyMoreLife* popup = self.Get()) {
            popup->OnClose();
        }
    });
}

// --- PopupGuide ---

void PopupGuide::Awake() {
    UIBehavior::WireButton(btnClose, [this] { GetGameObject().SetActive(false); });
}
