#pragma once

#include "flow/PhaseInterfaces.h"
#include "foundation/EventSubscriptions.h"
#include "ui/PopupAskHome.h"
#include "ui/PopupBuyMore.h"
#include "ui/UIBehavior.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class UIComboZone;
class UITargetWinZone;

// The screen over the board while a level is played: level label, goals, combo meter,
// surrender and home. Leaving costs a life, so the home and surrender buttons ask first (the
// go-home question, worded for each) and only its yes leaves. Its buttons ignore input while a
// turn plays out ("start_turn" until "next_turn"), and it hides itself when the level ends,
// whatever the result.
//
// Subscribes when it wakes (removed when destroyed): "start_turn", "next_turn", "start_game"
// and "end_game".
class pfb_GamePlay : public UIBehavior,
                     public IStartTurn,
                     public INextTurn,
                     public IStartGame,
                     public IEndState {
public:
    engine::ui::Button* btnSurrender = nullptr;
    engine::ui::Button* btnHome = nullptr;
    engine::ui::Text* txtLevel = nullptr;
    // The level's goals; the items reach it to check for a win.
    ::UITargetWinZone* UITargetWinZone = nullptr;
    // The combo meter; the board reaches it too.
    ::UIComboZone* UIComboZone = nullptr;
    // Opened by the summoning well when no summons are left; inactive until then.
    ::PopupBuyMore* PopupBuyMore = nullptr;
    // The question before leaving ("Go home? It costs a life.", or the give-up line); opened by
    // the two buttons and AskHome, inactive until then.
    ::PopupAskHome* PopupAskHome = nullptr;

    // What the give-up question's yes does: OnSurrender.
    void OnClickSurrender();
    // Takes one life (which may start the life countdown), then ends the level as lost.
    void OnSurrender();
    // What the go-home question's yes does: hides this screen, gives up the level (one life),
    // sends the pieces back to their pools ("despawn") and shows the home screen alone.
    void OnClickHome();
    // Opens the question about `what` (the home and surrender buttons call it). Does nothing
    // unless this screen is shown and a level is being played.
    void Ask(PopupAskHome::Leave what);
    // Ask(HOME) on the gameplay screen of the running world (the Escape key). Callable as
    // `pfb_GamePlay::AskHome()` or on the screen itself.
    static void AskHome();
    // Opens the buy-more popup (the summoning well asks for it when no summons are left).
    void OpenBuyMore();

    // "Level " and the profile's level number.
    void UpdateUI() override;
    // Buttons stop taking input until the turn is over.
    void StartTurn() override;
    void NextTurn() override;
    // Refreshes the label and closes the go-home question and the buy-more offer a previous level
    // may have left open.
    void OnStartGame() override;
    // Hides this screen, for a win and a loss alike.
    void EndState(::END_STATE state) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
