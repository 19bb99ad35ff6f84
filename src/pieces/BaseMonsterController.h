#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/Delegate.h"
#include "engine/SpareList.h"
#include "engine/TweenHandle.h"
#include "flow/PhaseInterfaces.h"
#include "flow/level/MonsterData.h"
#include "pieces/BaseMainController.h"

class GridController;
class Morv_Dragger;
class StarMonster;
class MonsterAnimator;

// Base of the player's pieces: the slimes. Owns the live stats, the once-per-turn effect rule,
// the entrance from the well, the merge of two equal monsters into the next level and the list
// of cells the skill acts on; which cells those are is up to each concrete slime.
//
// Effect rule: DoEffect acts at most once per turn. A merge sets the new monster off at once, a
// droplet from another monster sets off the monster it lands on; CanDoEffect goes back up at
// every "next_turn", so a chain reaction across the board cannot loop.
class BaseMonsterController : public BaseMainController, public INextTurn, public IStartTurn {
public:
    BaseMonsterController() { m_MAIN_TYPE = ::MAIN_TYPE::MONSTER; }

    // The template's own description (type, level, top level); never changed on a copy.
    ::MonsterData MonsterData;
    // The live values: copied from MonsterData every time the copy is enabled.
    ::MonsterData CurrentStat;
    // The monster may still do its effect this turn. Survives the trip through the pool.
    bool CanDoEffect = true;
    // Found when the copy wakes: the dragger on the same object, the badge and the animation
    // player on the object or among its children. Any of them may be missing on a bare object.
    ::Morv_Dragger* Morv_Dragger = nullptr;
    ::StarMonster* StarMonster = nullptr;
    MonsterAnimator* animator = nullptr;
    // The cells the skill acts on, in firing order; a cell may be listed more than once. The board
    // keeps a reference to this very list for its merge preview, so every rebuild changes what
    // the preview holds.
    std::vector<GridController*> ToDoEffect;
    // More cells than any skill hits (a pattern repeated three times at the highest level).
    static constexpr std::size_t kMostCellsHit = 64;

    // Entrance of a freshly summoned level-1 monster: from above the summoning well to its cell
    // in 0.7 s, then "Bounce".
    virtual void Appear();
    // A monster still making its entrance lands on its cell at once (with its "Bounce"); nothing
    // otherwise. A picked-up slime starts its drag from its cell.
    void FinishEntrance();
    // Empties ToDoEffect; concrete slimes then append the cells their skill hits at `Level`.
    virtual void LoadObjToDoEffectByLevel(int Level);
    // Base: nothing. Concrete slimes rebuild ToDoEffect for CurrentStat.Level.
    virtual void LoadObjToDoEffect();
    // Same type as the live stats and same level as the template.
    [[nodiscard]] virtual bool IsSameMonster(const ::MonsterData& monsterData) const;
    // Called on the stationary monster an equal one was dropped on: this copy goes back to the
    // pool, the next level takes its cell and acts at once, then "start_turn" is published. When
    // the next level cannot be made, the cell is left empty (isEmpty, no BaseObj).
    virtual void MergeObjSameLevel();
    // "VFXLevelUp" at (Position.x, 3, Position.z).
    virtual void ShowFxLevelup(const glm::vec3& Position);
    // Fires the skill: rebuilds ToDoEffect and sends one droplet to every listed cell.
    virtual void DoSkill() = 0;
    // "next_turn": the monster may act again.
    void NextTurn() override;
    // "start_turn": nothing for a monster.
    void StartTurn() override;

    // The list the monster would act on one level higher (the merge preview). Returns ToDoEffect
    // itself, not a copy.
    [[nodiscard]] std::vector<GridController*>& GetListToDoEffectForNextLevel();
    // The board's explosion: grows to a uniform scale of 4 over 0.6 s and leaves the board 6 s
    // (real time) after the call.
    void Giantize();

    // --- BaseMainController ---
    // Creates the live stats, finds the dragger, badge and animation player, sets the badge to the
    // template's level and subscribes to "next_turn" and "start_turn" (for the copy's whole life).
    void Init() override;
    // Run at every activation: live stats from the template, scale (2, 2, 2), "Idle".
    void OnReset() override;
    // One level down; at 0 or below the monster dies. No game rule hits a monster this way.
    void Damage() override;
    // A droplet fired by a monster sets this one off.
    void OnProcessBullet(BaseMainController* Obj) override;
    // Once per turn: "Bounce", the skill, then "do_effect".
    void DoEffect() override;
    // The level has ended: a held monster is put back on its cell; on a win an active monster
    // plays "Win".
    void EndState(::END_STATE state) override;

protected:
    // One droplet, from this monster, to each cell of ToDoEffect in list order.
    void FireAtToDoEffect();
    // Puts the monster at (start.x, 1.2, start.z) and flies it to its cell in 0.7 s; "Bounce" on
    // arrival. A monster without a cell stays where it was put.
    void FlyInFrom(const glm::vec3& start);
    // Plays an animation state by its hash, when the monster has an animation player.
    void PlayState(int stateHash);

private:
    [[nodiscard]] engine::Delegate<void()> NextTurnHandler();
    [[nodiscard]] engine::Delegate<void()> StartTurnHandler();

    // The entrance flight, while it runs.
    engine::TweenHandle m_Entrance;
    // The cells a skill fires at, copied from ToDoEffect while the droplets go out.
    engine::SpareList<GridController*> m_FiredAt;
};
