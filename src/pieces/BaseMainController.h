#pragma once

#include "engine/Component.h"
#include "flow/GameEnums.h"
#include "flow/PhaseInterfaces.h"
#include "foundation/EffectInterfaces.h"
#include "foundation/EventSubscriptions.h"
#include "foundation/IDead.h"

class GridController;

// Base of everything that stands on a board cell: monsters and targets. Knows its kind and its
// cell, and declares the operations through which skills act on a piece.
//
// Lifecycle of a pooled copy: the creation hook (Awake) runs Init, then subscribes EndState to
// "end_game" and Dead to "despawn", for the copy's whole life (pooled or not). Every activation
// (OnEnable) runs OnReset. Dead hands the copy back to its pool and marks its cell empty.
class BaseMainController : public engine::Component,
                           public IDamage,
                           public IDead,
                           public IDoEffect,
                           public IHeal,
                           public IEndState {
public:
    // The cell the piece stands on; set by the spawner when it places the piece and never cleared,
    // so a pooled copy still refers to its last cell. Null before the first placement.
    GridController* CurrentGridController = nullptr;

    // The piece's kind: TARGET or MONSTER (never GRID on a real piece).
    [[nodiscard]] ::MAIN_TYPE MAIN_TYPE() const { return m_MAIN_TYPE; }
    // Authoring only: the template that builds the piece states its kind. No game rule calls it.
    void SetMAIN_TYPE(::MAIN_TYPE mainType) { m_MAIN_TYPE = mainType; }

    // Run once from the creation hook, before the subscriptions. Base: nothing.
    virtual void Init() {}
    // Run at every activation. Base: nothing.
    virtual void OnReset() {}
    // Back to the pool; then, when the piece has a cell, that cell is marked empty. The cell's
    // BaseObj is left pointing at the piece.
    void Dead() override;
    // Base: nothing.
    void DoEffect() override {}
    // Base: nothing.
    void Damage() override {}
    // Base: nothing.
    void Heal() override {}
    // A droplet fired by `Obj` landed on this piece's cell.
    virtual void OnProcessBullet(BaseMainController* Obj) = 0;
    // "end_game". Base: nothing.
    void EndState(::END_STATE state) override;
    // "despawn" (the level is left): Dead, unless the copy is resting in its pool.
    void LeaveLevel();

protected:
    void Awake() override;
    void OnEnable() override;
    // Drops every subscription of the copy (a monster's turn subscriptions too), so a destroyed
    // copy is never called again.
    void OnDestroy() override;

    // GRID until the template says otherwise.
    ::MAIN_TYPE m_MAIN_TYPE = ::MAIN_TYPE::GRID;
    // The copy's event subscriptions, made once when it is created; a monster adds its own.
    EventSubscriptions m_Events;
};
