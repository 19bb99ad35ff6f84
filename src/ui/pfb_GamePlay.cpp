/*
 * Turns button presses and turn and level events into what the gameplay screen shows and accepts,
 * and carries out leaving a level. A press, or AskHome from elsewhere, goes through Ask, which
 * opens the question only while a level is in play. A yes arrives at OnClickSurrender or
 * OnClickHome, and both reach OnSurrender, which takes the life and then reports the loss. The
 * managers and the profile are looked up at each call rather than kept, so each use is guarded
 * against their absence.
 */
#include "ui/pfb_GamePlay.h"

#include <string>

#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/ResultManager.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/SaturatingAdd.h"
#include "ui/UIManager.h"

namespace {
using NoArgument = engine::Delegate<void()>;
using EndArgument = engine::Delegate<void(::END_STATE)>;
}  // namespace

void pfb_GamePlay::Awake() {
    UIBehavior::Awake();
    // Both buttons lead to Ask and not to the leaving methods, so a press alone costs nothing.
    UIBehavior::WireButton(btnSurrender, [this] { Ask(PopupAskHome::Leave::SURRENDER); });
    UIBehavior::WireButton(btnHome, [this] { Ask(PopupAskHome::Leave::HOME); });
    m_Events.Add<>(EventID::m_start_turn, NoArgument::Bind<&pfb_GamePlay::StartTurn>(this));
    m_Events.Add<>(EventID::m_next_turn, NoArgument::Bind<&pfb_GamePlay::NextTurn>(this));
    m_Events.Add<>(EventID::m_start_game, NoArgument::Bind<&pfb_GamePlay::OnStartGame>(this));
    m_Events.Add<::END_STATE>(EventID::m_end_game,
                              EndArgument::Bind<&pfb_GamePlay::EndState>(this));
}

void pfb_GamePlay::OnDestroy() {
    // The subscriptions were bound to this object's address, so they have to go before the object
    // does.
    m_Events.RemoveAll();
}

void pfb_GamePlay::OnClickSurrender() {
    OnSurrender();
}

void pfb_GamePlay::OnSurrender() {
    if (const Facade* root = Facade::Existing(); root != nullptr && root->PlayerData != nullptr) {
        // Adding -1 takes the life: 3 lives become 2. Without a profile this step is skipped and
        // the level still ends as lost.
        root->PlayerData->SetCurrentLife(SaturatingAdd(root->PlayerData->GetCurrentLife(), -1));
    }
    const GameManager* levelManager = GameManager::Existing();
    if (levelManager == nullptr || levelManager->ResultManager == nullptr) {
        engine::Log::Error("pfb_GamePlay: no ResultManager to end the level");
        return;
    }
    levelManager->ResultManager->SetEndGame(::END_STATE::LOSE);
}

void pfb_GamePlay::OnClickHome() {
    // This screen is hidden before the loss is reported, and the home screen opens last, after the
    // despawn event is raised.
    ActiveNormalPopup(false);
    OnSurrender();
    EventHandler::ExecuteEvent(EventID::m_despawn);
    if (const UIManager* screens = UIManager::Existing();
        screens != nullptr && screens->HomeScreen() != nullptr) {
        screens->HomeScreen()->ActivePopup(true);
    }
}

void pfb_GamePlay::OpenBuyMore() {
    if (PopupBuyMore != nullptr) {
        PopupBuyMore->GetGameObject().SetActive(true);
    }
}

void pfb_GamePlay::Ask(PopupAskHome::Leave what) {
    if (PopupAskHome == nullptr || !IsShown()) {
        return;
    }
    // Only while a level is being played: after its end the result screen has taken over.
    const GameManager* levelManager = GameManager::Existing();
    // START and RUNNING are the two states that count as playing; in another state, or without a
    // manager, no question opens.
    if (levelManager == nullptr || (levelManager->GetGAME_STATE() != ::GAME_STATE::START &&
                                    levelManager->GetGAME_STATE() != ::GAME_STATE::RUNNING)) {
        return;
    }
    PopupAskHome->Ask(what);
}

void pfb_GamePlay::AskHome() {
    const UIManager* screens = UIManager::Existing();
    if (screens != nullptr && screens->pfb_GamePlay != nullptr) {
        // Before `::` the name PopupAskHome means the class, although this screen has a member of
        // the same name.
        screens->pfb_GamePlay->Ask(PopupAskHome::Leave::HOME);
    }
}

void pfb_GamePlay::UpdateUI() {
    UIBehavior::UpdateUI();
    const Facade* root = Facade::Existing();
    if (txtLevel != nullptr && root != nullptr && root->PlayerData != nullptr) {
        txtLevel->SetText("Level " + std::to_string(root->PlayerData->GetCurrentLevel()));
    }
}

void pfb_GamePlay::StartTurn() {
    SetInteractable(false);
}

void pfb_GamePlay::NextTurn() {
    SetInteractable(true);
}

void pfb_GamePlay::OnStartGame() {
    // A question or an offer left open when the last level ended does not belong to this one.
    for (engine::Component* popup : {static_cast<engine::Component*>(PopupAskHome),
                                     static_cast<engine::Component*>(PopupBuyMore)}) {
        // A popup that was not assigned stays null through the cast to the shared base, so this
        // test still catches it.
        if (popup != nullptr) {
            popup->GetGameObject().SetActive(false);
        }
    }
    UpdateUI();
}

void pfb_GamePlay::EndState(::END_STATE /*state*/) {
    ActiveNormalPopup(false);
}
