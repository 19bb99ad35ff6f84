#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "LevelBot.h"
#include "MoveChooser.h"
#include "engine/Object.h"
#include "harness/ScriptRunner.h"

namespace engine {
class World;
}
class BaseMonsterController;
class GridController;
class TurnCounterController;
class UITargetWinZone;

// The level bot at the board of a level that has already started in a world the caller owns
// (its own world for PlayLevel, one world for many levels for the soak): it waits for the board
// to settle, chooses a move and makes it through the pointer queue, again and again, until the
// level ends, nothing is left to try or a game-time cap comes. One player per level start: it
// hears the event bus from its making, so it counts that level's merges and its end only.
class LevelPlayer {
public:
    LevelPlayer(engine::World& world, BotPolicy policy, uint64_t botSeed, BotRunTimings& timings);
    ~LevelPlayer();
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    // Finds the level's board, well, bin, turn counter and goals; call in the frame after the
    // start. The reason when one is missing, empty otherwise.
    [[nodiscard]] std::string Begin();
    // Plays until the level ends, the bot runs out of moves, its moves stop changing the board,
    // or `capSeconds` of game time from Begin have gone (CAPPED; the board may be mid-turn then).
    // Fills the counts of `result`.
    RunOutcome Play(double capSeconds, BotRunResult& result);

    // One move of the bot's choosing, made without waiting for the board to settle before or
    // after it: a merge's turn is still open when this returns. False when nothing is left to
    // try or the touch failed.
    bool MoveOnce();
    // One frame: the runner's due touches, then the world's step.
    void Frame();
    // Frames until the board has settled, the level has ended or the cap has come.
    void Settle();
    [[nodiscard]] bool Ended() const;
    // The level ended as won (false while it has not ended).
    [[nodiscard]] bool Won() const;
    [[nodiscard]] bool TurnOpen() const;
    // Merges begun (an explosion of two top-level slimes counts as one) and slimes thrown away.
    [[nodiscard]] int StartTurns() const;
    [[nodiscard]] int Deletions() const;
    // The input path the bot's touches go through; presses of buttons can be queued on it too.
    [[nodiscard]] ScriptRunner& Runner() { return *m_Runner; }
    [[nodiscard]] const BoardParts& Parts() const { return m_Parts; }
    [[nodiscard]] OpenGoals Goals() const;
    [[nodiscard]] double Now() const;
    [[nodiscard]] double StartTime() const { return m_StartTime; }

private:
    class BoardWatch;

    [[nodiscard]] BotMove Choose();
    void Perform(const BotMove& move);
    [[nodiscard]] bool Settled();
    [[nodiscard]] bool Capped() const;
    [[nodiscard]] long Signature() const;
    [[nodiscard]] static BaseMonsterController* MonsterOn(const GridController& cell);

    engine::World* m_World;
    BotRunTimings& m_Timings;
    MoveChooser m_Chooser;
    std::unique_ptr<BoardWatch> m_Watch;
    std::optional<ScriptRunner> m_Runner;
    BoardParts m_Parts;
    TurnCounterController* m_Turns = nullptr;
    const UITargetWinZone* m_Tracker = nullptr;
    double m_StartTime = 0.0;
    double m_CapSeconds = 0.0;
    int m_WellCount = 0;
    double m_WellChanged = 0.0;
    double m_ExplosionEnds = 0.0;
    // The giant of the last explosion, until it has left the board.
    engine::Weak<BaseMonsterController> m_Giant;
};
