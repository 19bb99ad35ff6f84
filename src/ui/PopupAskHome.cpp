/*
 * Asks one of two leave questions on a single popup and passes a yes on to the gameplay screen.
 * Ask stores which question is open, and OnYes reads that stored value to pick the call.
 */
#include "ui/PopupAskHome.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIBehavior.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

// WordingOf picks a row by position, so these checks stop the build if the table's rows are
// swapped.
static_assert(PopupAskHome::WordingOf(PopupAskHome::Leave::HOME).What == PopupAskHome::Leave::HOME);
static_assert(PopupAskHome::WordingOf(PopupAskHome::Leave::SURRENDER).What ==
              PopupAskHome::Leave::SURRENDER);

void PopupAskHome::Awake() {
    UIBehavior::WireButton(btnYes, [this] { OnYes(); });
    UIBehavior::WireButton(btnNo, [this] { OnNo(); });
}

void PopupAskHome::Ask(Leave what) {
    m_Asked = what;
    const Wording& wording = WordingOf(what);
    if (txtTitle != nullptr) {
        txtTitle->SetText(wording.Title);
    }
    if (txtQuestion != nullptr) {
        txtQuestion->SetText(wording.Question);
    }
    GetGameObject().SetActive(true);
}

void PopupAskHome::OnYes() {
    // Closes first, so the popup goes away even when no gameplay screen is found.
    OnNo();
    const UIManager* screens = UIManager::Existing();
    pfb_GamePlay* gamePlay = screens != nullptr ? screens->pfb_GamePlay : nullptr;
    if (gamePlay == nullptr) {
        return;
    }
    switch (m_Asked) {
        case Leave::HOME:
            gamePlay->OnClickHome();
            break;
        case Leave::SURRENDER:
            gamePlay->OnSurrender();
            break;
    }
}

void PopupAskHome::OnNo() {
    GetGameObject().SetActive(false);
}
