#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <utility>

#include "harness/ScriptFile.h"

namespace engine {
class World;
namespace ui {
class Button;
}
}  // namespace engine

// Plays a script's actions into a world through the same pointer and key queue a player's finger
// and keyboard use: cells, the well and the bin are touched where the main camera shows them,
// buttons at the centre of their drawn rectangle, so the interface sees each touch before the
// world's colliders do.
//
// The caller calls BeforeStep once per frame, before World::Step. An action runs at the first
// such call at which the world's game time has reached its time. Actions run one after another:
// a tap takes two frames (down, then up on the next frame) and a drag DragSeconds of game time
// plus a frame; the actions after a touch wait for it to end, and start at the earliest on the
// frame after its release. Everything depends only on game time and frames, so a run replays
// exactly. (A drag's length is game time: with the time scale at 0 it never ends.) While the game
// stands paused for the player's return, game time stands still but the script's clock goes on
// with the real seconds of the pause (Time::ScheduleTime), so `focus gained` still comes after
// a `focus lost`.
//
// `type TEXT` types at once into the text field that has the focus (a tap on a field gives it),
// through the same path as the keyboard's text: the field's text is backspaced away, TEXT
// typed and Return pressed, so the field ends its edit holding TEXT (cut to its length).
//
// Two kinds of trouble:
// - A button that cannot be pressed (unknown, hidden, on a screen not shown, not interactable,
//   covered) is an error line "<file>:<line>: press <name>: <reason>"; the run goes on. So is a
//   type with no field focused: "<file>:<line>: type: no text field has the focus".
// - A cell the current board does not have (or no board, camera, well or bin to touch) fails
//   the run: the message goes out as an error line, Error() holds it, and no further action runs.
//   A failed run ends with FailureExitCode.
class ScriptRunner {
public:
    // Game seconds from a drag's touch down to its arrival on the end point.
    static constexpr double DragSeconds = 0.3;
    static constexpr int FailureExitCode = 2;

    // `dump` runs for every dump line (may be empty: the line then only logs a warning).
    ScriptRunner(engine::World& world, ScriptFile script, std::function<void()> dump = {});

    // Performs what is due now: continues the touch in progress, or runs the actions whose time
    // has come. Does nothing once the run failed or a quit was asked for.
    void BeforeStep();
    // Adds an action after the script's last one, for a caller that decides its next move as the
    // run goes (the level bot). It runs at the first BeforeStep at which its time has come and
    // every earlier action is done.
    void Queue(ScriptAction action) { m_Script.Append(std::move(action)); }

    [[nodiscard]] const ScriptFile& Script() const { return m_Script; }
    // A script error stopped the run.
    [[nodiscard]] bool Failed() const { return !m_Error.empty(); }
    // "<file>:<line>: <reason>" of the failure; empty while the run has not failed.
    [[nodiscard]] const std::string& Error() const { return m_Error; }
    // A quit line ran.
    [[nodiscard]] bool QuitRequested() const { return m_QuitRequested; }
    // Every action ran, its last touch released.
    [[nodiscard]] bool Finished() const;

private:
    // A touch in progress: a tap releases on the next frame; a drag moves from From to To over
    // DragSeconds, one move per frame, and releases on the frame after it arrived.
    struct Touch {
        bool IsDrag = false;
        glm::vec2 From{0.0f};
        glm::vec2 To{0.0f};
        double StartTime = 0.0;
        bool Arrived = false;
    };

    void Perform(const ScriptAction& action);
    void ContinueTouch();
    void BeginTap(glm::vec2 at);
    void BeginDrag(glm::vec2 from, glm::vec2 to);
    void Press(const ScriptAction& action);
    void Type(const ScriptAction& action);
    void Fail(const ScriptAction& action, const std::string& reason);

    // Screen points of the board's parts; empty (and the run failed) when there is none.
    [[nodiscard]] std::optional<glm::vec2> CellPoint(const ScriptAction& action, glm::ivec2 cell);
    [[nodiscard]] std::optional<glm::vec2> WellPoint(const ScriptAction& action);
    [[nodiscard]] std::optional<glm::vec2> BinPoint(const ScriptAction& action);
    [[nodiscard]] std::optional<glm::vec2> WorldPoint(const ScriptAction& action,
                                                      const glm::vec3& position,
                                                      const std::string& what);
    // Reference pixels (1080 x 1920, top left) to screen pixels, as the screens scale them.
    [[nodiscard]] glm::vec2 ReferenceToScreen(glm::vec2 point) const;

    engine::World* m_World;
    ScriptFile m_Script;
    std::function<void()> m_Dump;
    std::size_t m_Next = 0;
    std::optional<Touch> m_Touch;
    std::string m_Error;
    bool m_QuitRequested = false;
};
