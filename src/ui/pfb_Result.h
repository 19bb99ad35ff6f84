#pragma once

#include "engine/Routine.h"
#include "flow/PhaseInterfaces.h"
#include "foundation/EventSubscriptions.h"
#include "ui/PopupLose.h"
#include "ui/PopupWin.h"
#include "ui/UIBehavior.h"
#include "ui/WinBanner.h"

// The end-of-level screen. At "end_game" it shows itself with neither popup; a loss requests an
// interstitial ad and opens the lose popup at once. A win rates the level at once (the summons
// left in the well against the level's star thresholds; the profile keeps the best rating of the
// level just won), shows the win banner over the board, and waits 3 s of real time (not slowed by
// a paused or scaled game clock) before the interstitial request and the win popup with its
// stars. A popup is shown by activating its object, so its activation step runs once per level
// end.
//
// Subscribes to "end_game" when it wakes (removed when destroyed).
class pfb_Result : public UIBehavior, public IEndState {
public:
    // Real seconds the screen stays empty after a win.
    static constexpr float WinPopupDelaySeconds = 3.0f;

    ::PopupWin* PopupWin = nullptr;
    ::PopupLose* PopupLose = nullptr;
    // "LEVEL COMPLETE!" over the board between the win and the popup.
    ::WinBanner* WinBanner = nullptr;

    // The end-of-level sequence.
    void EndState(::END_STATE state) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShowWinLater();
    // The rating of the win that just happened, kept in the profile and handed to the popup.
    void RateWin();
    // An interstitial request (which may show nothing), then the popup is activated.
    static void ShowPopupAfterAd(engine::Component* popup);

    engine::RoutineHandle m_WinDelay;

    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
