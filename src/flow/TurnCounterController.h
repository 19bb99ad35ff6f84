#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "foundation/EventSubscriptions.h"

// Ends a turn once the board has been quiet for a while: a move publishes "start_turn", every
// monster effect of the chain it sets off publishes "do_effect", and 1.6 s after the last effect
// this publishes "next_turn" (monsters may act again, the screen's buttons work again, the combo
// meter empties). The count limits nothing: a level has no turn limit.
//
// Subscribes when it wakes (removed when destroyed): "do_effect" and "start_turn". The count-down
// is work of the level (LevelScope): it never outlives the level's board.
class TurnCounterController : public engine::Component {
public:
    // Seconds of quiet that end a turn.
    static constexpr float TurnSeconds = 1.6f;

    // The number of the current turn: 1 when a level is prepared, one more at each end of turn.
    int32_t CurrentTurn = 1;
    // Seconds left before the turn ends; only "do_effect" and NextTurn set it.
    float TimeTurning = TurnSeconds;

    // Restarts the count-down without touching TimeTurning (a second move during a turn keeps
    // what is left).
    void OnStartTurn();
    // Another effect: the quiet starts over.
    void OnResetTurn();
    // Ends the turn: TimeTurning back to 1.6, the count-down stopped, CurrentTurn + 1,
    // "next_turn" published.
    void NextTurn();
    // The level is leaving: a turn still open ends now (NextTurn), so monsters may act, the
    // screen's buttons work and the combo meter is empty when the next level starts. A turn is
    // open from its "start_turn", or from an effect outside any count-down (a giant's cell hit
    // after the quiet), to its "next_turn". Without one nothing happens.
    void EndWithLevel();
    // A move or an effect is waiting for its "next_turn".
    [[nodiscard]] bool IsTurnOpen() const { return m_TurnOpen; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Tests at once, then waits 0.1 s (game time) and takes 0.1 off until nothing is left.
    engine::Routine CheckTurnRoutine();

    bool m_TurnOpen = false;

    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
