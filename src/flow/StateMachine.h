#pragma once

#include "flow/IState.h"

// A current state and the one left last; every call hands the owner to the state. States are
// not owned (the level flow's are shared single objects).
template <class T>
class StateMachine {
public:
    explicit StateMachine(T& owner) : m_Owner(&owner) {}

    // Enters `state` without leaving the current one and without touching prevState.
    void Init(IState<T>* state) {
        curState = state;
        if (curState != nullptr) {
            curState->Enter(*m_Owner);
        }
    }

    // Changing to the state already current does nothing at all.
    void ChangeState(IState<T>* newsStage) {
        if (newsStage == curState) {
            return;
        }
        if (curState != nullptr) {
            curState->Exit(*m_Owner);
        }
        prevState = curState;
        curState = newsStage;
        if (curState != nullptr) {
            curState->Enter(*m_Owner);
        }
    }

    void ExecuteStateUpdate() {
        if (curState != nullptr) {
            curState->Execute(*m_Owner);
        }
    }

    // Leaves the current state for the previous one; prevState stays, so both then name the same
    // state. Without a current and a previous state there is nothing to switch and nothing happens.
    void SwitchToPrevState() {
        if (curState == nullptr || prevState == nullptr) {
            return;
        }
        curState->Exit(*m_Owner);
        curState = prevState;
        curState->Enter(*m_Owner);
    }

    [[nodiscard]] IState<T>* CurrentState() const { return curState; }
    [[nodiscard]] IState<T>* PreviousState() const { return prevState; }

private:
    IState<T>* curState = nullptr;
    IState<T>* prevState = nullptr;
    T* m_Owner;
};
