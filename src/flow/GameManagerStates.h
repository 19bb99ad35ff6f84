/*
 * Binds four triples of GameManager hooks to the state interface of the level flow's state
 * machine. The hooks are template arguments, so each alias below is a class of its own with its
 * own shared instance. The calls go through pointers to virtual methods, so an override in a class
 * derived from GameManager is the one that runs.
 */
#pragma once

#include "flow/GameManager.h"
#include "flow/IState.h"

// A level-flow state: stateless, one shared instance, forwarding each operation to the owner's
// hook of the same phase.
template <void (GameManager::*EnterHook)(), void (GameManager::*ExecuteHook)(),
          void (GameManager::*ExitHook)()>
class GM_State final : public IState<GameManager> {
public:
    [[nodiscard]] static GM_State* Instance() {
        // Built on the first call and shared by all owners, so keep per-owner data out of it.
        static GM_State m_Instance;
        return &m_Instance;
    }
    void Enter(GameManager& owner) override { (owner.*EnterHook)(); }
    void Execute(GameManager& owner) override { (owner.*ExecuteHook)(); }
    void Exit(GameManager& owner) override { (owner.*ExitHook)(); }
};

using GM_DefaultState = GM_State<&GameManager::OnDefaultEnter, &GameManager::OnDefaultExecute,
                                 &GameManager::OnDefaultExit>;
using GM_StartState =
    GM_State<&GameManager::OnStartEnter, &GameManager::OnStartExecute, &GameManager::OnStartExit>;
using GM_RunningState = GM_State<&GameManager::OnRunningEnter, &GameManager::OnRunningExecute,
                                 &GameManager::OnRunningExit>;
using GM_EndState =
    GM_State<&GameManager::OnEndEnter, &GameManager::OnEndExecute, &GameManager::OnEndExit>;
