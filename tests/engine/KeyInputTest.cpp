/*
 * Steps a world frame by frame and checks in which frame a pushed key can be read. Keys go into
 * the world's InputQueue, the next Step makes them that frame's keys, and a watcher component
 * records from its Update what it could see. The tests compare that record, or the queue itself
 * after the step, with what each frame should hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace {

// Notes, in every frame's Update, whether each watched key went down in that frame; it can also
// push a key of its own from inside the frame.
class KeyWatcher : public engine::Component {
public:
    std::vector<std::string> Watched;
    // One entry for each Update, in frame order; a frame in which no watched key went down adds an
    // empty list, so the index is the frame number.
    std::vector<std::vector<std::string>> SeenPerFrame;
    // Pushed once and then cleared, so later frames do not repeat it.
    std::string PushDuringUpdate;

    void Update() override {
        engine::InputQueue& input = GetWorld().GetInput();
        std::vector<std::string> seen;
        for (const std::string& name : Watched) {
            if (input.WasPressed(name)) {
                seen.push_back(name);
            }
        }
        SeenPerFrame.push_back(seen);
        // The push comes after the watched keys were read, so this frame's entry is already
        // settled.
        if (!PushDuringUpdate.empty()) {
            input.PushKey({PushDuringUpdate});
            PushDuringUpdate.clear();
        }
    }
};

class KeyInputTest : public ::testing::Test {
protected:
    KeyInputTest() {
        m_Watcher = &m_World.CreateObject("watcher").AddComponent<KeyWatcher>();
        m_World.Step(kFrame);  // Start, so later frames only Update
        // Drops whatever the starting frame recorded, so that entry 0 belongs to the first frame a
        // test steps itself.
        m_Watcher->SeenPerFrame.clear();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::World m_World;
    KeyWatcher* m_Watcher = nullptr;
};

// A key is unreadable until Step takes it in, stays readable until the next Step, and is gone
// after that. The record is therefore {"Escape"} for the first frame and an empty list for the
// second.
TEST_F(KeyInputTest, KeyCountsOnlyForTheFrameItArrivesIn) {
    m_Watcher->Watched = {"Escape", "M"};
    m_World.GetInput().PushKey({"Escape"});
    EXPECT_FALSE(m_World.GetInput().WasPressed("Escape")) << "not before its frame's input step";

    m_World.Step(kFrame);
    EXPECT_TRUE(m_World.GetInput().WasPressed("Escape")) << "still readable after the frame";
    m_World.Step(kFrame);

    EXPECT_EQ(m_Watcher->SeenPerFrame, (std::vector<std::vector<std::string>>{{"Escape"}, {}}));
    EXPECT_FALSE(m_World.GetInput().WasPressed("Escape"));
}

// A key pushed twice in one frame is kept twice, not merged, and the order of the pushes survives.
TEST_F(KeyInputTest, KeysOfOneFrameAreAllKeptInOrder) {
    m_World.GetInput().PushKey({"M"});
    m_World.GetInput().PushKey({"Return"});
    m_World.GetInput().PushKey({"M"});
    m_World.Step(kFrame);

    std::vector<std::string> names;
    for (const engine::KeyEvent& key : m_World.GetInput().FrameKeys()) {
        names.push_back(key.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"M", "Return", "M"}));
}

// Frame one pushes the key after looking and sees nothing, frame two sees it, and frame three no
// longer does.
TEST_F(KeyInputTest, KeyPushedDuringAFrameCountsForTheNextOne) {
    m_Watcher->Watched = {"M"};
    m_Watcher->PushDuringUpdate = "M";
    m_World.Step(kFrame);
    m_World.Step(kFrame);
    m_World.Step(kFrame);
    EXPECT_EQ(m_Watcher->SeenPerFrame, (std::vector<std::vector<std::string>>{{}, {"M"}, {}}));
}

// Only letter case is ignored: short forms and other names for a key, such as "Esc" for "Escape",
// do not match.
TEST_F(KeyInputTest, NamesMatchWithoutRegardToCaseOnly) {
    struct Case {
        const char* Pushed;
        const char* Asked;
        bool Pressed;
    };
    const Case cases[] = {
        {"Escape", "Escape", true}, {"Escape", "escape", true}, {"m", "M", true},
        {"Escape", "Esc", false},   {"M", "N", false},          {"Left Ctrl", "Left Ctrl", true},
        {"Return", "Enter", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Pushed) + " asked as " + c.Asked);
        m_World.GetInput().PushKey({c.Pushed});
        // Each case steps a frame of its own, which also drops the key of the case before.
        m_World.Step(kFrame);
        EXPECT_EQ(m_World.GetInput().WasPressed(c.Asked), c.Pressed);
    }
}

TEST_F(KeyInputTest, KeysDoNotDisturbPointerOrTextQueues) {
    engine::InputQueue& input = m_World.GetInput();
    input.PushKey({"Escape"});
    input.PushText({engine::TextEvent::Kind::TEXT, "7"});
    input.Push({engine::PointerPhase::DOWN, {10.0f, 20.0f}, 0});
    m_World.Step(kFrame);  // no interface installed: nothing takes the pointer or text events

    EXPECT_TRUE(input.WasPressed("Escape"));
    const std::vector<engine::TextEvent> text = input.TakeText();
    // Stops the test here if the count is wrong, since the next line indexes the first element.
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].Text, "7");
    EXPECT_EQ(input.TakeAll().size(), 1u);
}

}  // namespace
