#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "flow/PhaseInterfaces.h"
#include "foundation/EventSubscriptions.h"

namespace engine {
class GameObject;
}
class UIComboItem;

// The combo meter: rewards long chain reactions. Within a turn it counts monster effects, at
// most one per 0.5 s window; each counted step lights one more mark (with a rising sound from
// the third), and the fifth empties the meter and summons the special slime onto a random empty
// cell, flying in from the meter. Every new turn and every new level empties it.
//
// Subscribes when it wakes (removed when destroyed): "next_turn", "pre_start_game" and
// "do_effect".
class UIComboZone : public engine::Component, public INextTurn {
public:
    // The step that summons the special slime.
    static constexpr int32_t SpecialStep = 5;
    // Seconds after a counted step during which further effects are ignored.
    static constexpr float WindowSeconds = 0.5f;

    // The marks, authored with the screen: one for each step from 1 to 5.
    std::vector<UIComboItem*> ListUIComboItem;
    // The world point the special slime starts its entrance from. The meter keeps it on the
    // ground under its own place on the screen, so the slime seems to leave the meter.
    engine::GameObject* SlimeSpecialTransform = nullptr;
    // Seconds left in the combo window.
    float timeCheckCombo = WindowSeconds;
    // The window has run out: the next effect counts.
    bool canGrowCombo = true;

    [[nodiscard]] int32_t GetCombo() const { return m_Combo; }
    // Stores the step, closes and restarts the window, summons at 5 or more (which empties the
    // meter) and shows what is left.
    void SetCombo(int32_t value);

    // An effect: one more step when the window has run out.
    void OnCheckRaiseCombo();
    // Restarts the window at 0.5 s (one count-down at a time).
    void StartComboCounter();
    // At 5 or more: empties the meter, then asks for a level-1 special slime on a random empty
    // cell ("Full Grid" and nothing placed on a full board).
    void OnCheckSpawnSpecialMonster();
    // 0 hides every mark; 1 to 5 plays its sound and lights its mark (earlier marks stay lit);
    // above 5 nothing.
    void UpdateCombo(int32_t combo);
    // COMBO_3 to COMBO_10 for 3 to 10; nothing for any other value.
    static void PlaySoundCombo(int32_t combo);
    // A new turn: meter empty, window open.
    void NextTurn() override;
    // A new level: the same.
    void OnReset();
    // Puts SlimeSpecialTransform on the ground under the meter as the main camera now sees it.
    void PlaceSlimeSpecialTransform();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Tests at once, then waits 0.1 s (game time) and takes 0.1 off until nothing is left; then
    // the next effect counts.
    engine::Routine CountDownWindow();

    int32_t m_Combo = 0;
    engine::RoutineHandle m_Window;

    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
