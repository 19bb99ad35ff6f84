/*
 * Tests a pause that lasts until the next touch: which clocks stop, what happens to running tweens
 * and waits, and which pointer events get through. Press only queues an event; the next stepped
 * frame lets the world act on it and PointerReader collect what is handed out, so a Press is
 * followed by Frames before anything is checked. The note routines write to a list when their wait
 * ends, which shows both whether and in what order waits ran out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;

// Takes the pointer steps the frame hands out, as the touch dispatcher would.
class PointerReader : public engine::Component {
public:
    std::vector<PointerEvent> Seen;

protected:
    void Update() override {
        // TakeAll has to replace what m_Frame held, not add to it: the table of presses below
        // expects nothing new in Seen on frames whose event is withheld.
        GetWorld().GetInput().TakeAll(m_Frame);
        Seen.insert(Seen.end(), m_Frame.begin(), m_Frame.end());
    }

private:
    std::vector<PointerEvent> m_Frame;
};

// The wait and the text are taken by value because the caller's temporaries are gone by the time
// the routine resumes. The list is a reference and must outlive the routine.
engine::Routine NoteAfter(std::vector<std::string>& notes, engine::WaitForSeconds wait,
                          std::string what) {
    co_await wait;
    notes.push_back(std::move(what));
}

engine::Routine NoteAfterRealtime(std::vector<std::string>& notes,
                                  engine::WaitForSecondsRealtime wait, std::string what) {
    co_await wait;
    notes.push_back(std::move(what));
}

class WorldPauseTest : public ::testing::Test {
protected:
    WorldPauseTest() : reader(world.CreateObject("reader").AddComponent<PointerReader>()) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
        }
    }
    void Press(PointerPhase phase, int id, glm::vec2 at = {10.0f, 20.0f}) {
        world.GetInput().Push({phase, at, id});
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::World world;
    PointerReader& reader;
};

TEST_F(WorldPauseTest, GameTimeTweensAndRoutinesStandStillWhileRealTimeGoesOn) {
    std::vector<std::string> notes;
    float scaled = 0.0f;
    float unscaled = 0.0f;
    engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) {
        scaled = v;
    }).SetEase(engine::Ease::LINEAR);
    engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; })
        .SetEase(engine::Ease::LINEAR)
        .SetRealTime();
    reader.StartRoutine(NoteAfter(notes, engine::WaitForSeconds(0.5f), "game-time wait"));
    reader.StartRoutine(
        NoteAfterRealtime(notes, engine::WaitForSecondsRealtime(0.5f), "real-time wait"));
    Frames(6);
    const double gameBefore = world.GetTime().GameTime;
    const double realBefore = world.GetTime().RealTime;
    const float scaledBefore = scaled;
    const float unscaledBefore = unscaled;

    world.PauseUntilTouch();
    // Longer than the 0.5 s waits and the 1 s tweens, all only 0.1 s along, so one that kept
    // running would finish here and show.
    Frames(120);  // two seconds away

    EXPECT_TRUE(world.IsPaused());
    EXPECT_DOUBLE_EQ(world.GetTime().GameTime, gameBefore);
    EXPECT_FLOAT_EQ(world.GetTime().DeltaTime, 0.0f);
    EXPECT_FLOAT_EQ(world.GetTime().UnscaledDeltaTime, 0.0f);
    EXPECT_NEAR(world.GetTime().RealTime - realBefore, 2.0, 1e-6) << "real time goes on";
    EXPECT_FLOAT_EQ(scaled, scaledBefore);
    EXPECT_FLOAT_EQ(unscaled, unscaledBefore);
    EXPECT_TRUE(notes.empty()) << "no wait ran out during the pause";
    EXPECT_TRUE(std::isinf(world.RealSecondsUntilDue())) << "a paused window may sleep";

    Press(PointerPhase::DOWN, 0);
    Frames(1);
    EXPECT_FALSE(world.IsPaused());
    EXPECT_GT(world.GetTime().GameTime, gameBefore);
    Frames(30);
    EXPECT_GT(scaled, scaledBefore);
    // The 31 frames since the press add about 0.52 s to the 0.1 s before the pause, enough for
    // both. The game-time routine was started first, yet the real-time note must come first.
    EXPECT_EQ(notes, (std::vector<std::string>{"real-time wait", "game-time wait"}));
}

TEST_F(WorldPauseTest, ThePressThatEndsThePauseReachesNobodyButLaterOnesDo) {
    world.PauseUntilTouch();
    Frames(1);
    // A finger lifted that went down before the pause still arrives.
    Press(PointerPhase::UP, 4);
    // The lift must not end the pause, or the first press in the table would arrive.
    Frames(1);
    ASSERT_EQ(reader.Seen.size(), 1u);
    EXPECT_EQ(reader.Seen[0].PointerId, 4);
    reader.Seen.clear();

    struct Step {
        const char* What;
        PointerPhase Phase;
        int Id;
        // The rows share one world, so their order counts: finger 1 is withheld from its press
        // through its lift, and its next press arrives.
        bool Arrives;
    } steps[] = {
        {"the press that ends the pause", PointerPhase::DOWN, 1, false},
        {"its drag", PointerPhase::MOVE, 1, false},
        {"another finger meanwhile", PointerPhase::DOWN, 2, true},
        {"its lift", PointerPhase::UP, 1, false},
        {"the same finger again", PointerPhase::DOWN, 1, true},
        {"and up", PointerPhase::UP, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        reader.Seen.clear();
        Press(step.Phase, step.Id);
        Frames(1);
        EXPECT_EQ(reader.Seen.size(), step.Arrives ? 1u : 0u);
        EXPECT_FALSE(world.IsPaused());
    }
}

}  // namespace
