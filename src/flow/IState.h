#pragma once

// One state of a StateMachine whose owner is of type T.
template <class T>
class IState {
public:
    virtual ~IState() = default;
    virtual void Enter(T& owner) = 0;
    virtual void Execute(T& owner) = 0;
    virtual void Exit(T& owner) = 0;
};
