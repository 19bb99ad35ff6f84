#pragma once

#include "flow/GameEnums.h"

// Reactions to the phases of a level, each bound to its event by the implementer.

// "start_game" was published.
class IStartGame {
public:
    virtual ~IStartGame() = default;
    virtual void OnStartGame() = 0;
};

// "start_turn" was published.
class IStartTurn {
public:
    virtual ~IStartTurn() = default;
    virtual void StartTurn() = 0;
};

// "next_turn" was published.
class INextTurn {
public:
    virtual ~INextTurn() = default;
    virtual void NextTurn() = 0;
};

// "end_game" was published with the level's result.
class IEndState {
public:
    virtual ~IEndState() = default;
    virtual void EndState(::END_STATE state) = 0;
};

// Declared for completeness; nothing implements it.
class IEndGame {
public:
    virtual ~IEndGame() = default;
    virtual void OnEndGame() = 0;
};
