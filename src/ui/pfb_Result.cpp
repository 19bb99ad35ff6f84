#include "ui/pfb_Result.h"

#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/LevelScope.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"

namespace {
using EndArgument = engine::Delegate<void(::END_STATE)>;
}  // namespace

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
    // A win still waiting from an earlier end would open over this one.
    StopRoutine(m_WinDelay);
    if (win) {
        // Work of the level: a board left before the popup is up (the map maker's Escape during
        // the wait) shows no win and asks for no ad.
        m_WinDelay = LevelScope::Start(*this, ShowWinLater());
    } else {
        ShowPopupAfterAd(PopupLose);
    }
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
