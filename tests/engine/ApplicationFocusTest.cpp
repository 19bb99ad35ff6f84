/*
 * Tests how a world passes application focus and pause changes on to its components. Listeners
 * made by the fixture write into one shared journal, so a single list shows which objects were
 * called, with what value and in what order across objects. The tests call the world directly and
 * compare the whole journal, which makes an extra call fail as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

// Writes what it heard into a shared journal, prefixed with its object's name.
class FocusListener : public engine::Component {
public:
    // Must be set before a hook runs, because Note writes through it unchecked; Listen does so on
    // creation.
    std::vector<std::string>* Journal = nullptr;
    // Destroyed by this listener's focus hook, before its own turn.
    engine::GameObject* DestroyOnFocus = nullptr;

    void OnApplicationFocus(bool hasFocus) override {
        Note(hasFocus ? "focus" : "blur");
        if (DestroyOnFocus != nullptr) {
            GetWorld().Destroy(*DestroyOnFocus);
            // Cleared so that a later focus change does not destroy the same object again through
            // a stale pointer.
            DestroyOnFocus = nullptr;
        }
    }
    void OnApplicationPause(bool pauseStatus) override {
        Note(pauseStatus ? "background" : "foreground");
    }

private:
    void Note(const std::string& what) {
        Journal->push_back(GetGameObject().GetName() + " " + what);
    }
};

class ApplicationFocusTest : public ::testing::Test {
protected:
    FocusListener& Listen(const std::string& name, engine::GameObject* parent = nullptr) {
        auto& listener = m_World.CreateObject(name, parent).AddComponent<FocusListener>();
        listener.Journal = &m_Journal;
        return listener;
    }

    engine::World m_World;
    std::vector<std::string> m_Journal;
};

TEST_F(ApplicationFocusTest, FocusAndBackgroundReachActiveObjectsWithTheirValue) {
    engine::GameObject& parent = Listen("parent").GetGameObject();
    Listen("child", &parent);
    // Has no entry in the expected list: an inactive object hears nothing.
    Listen("hidden").GetGameObject().SetActive(false);
    FocusListener& disabled = Listen("disabled");
    disabled.SetEnabled(false);

    m_World.ApplicationFocus(false);
    m_World.ApplicationPause(true);
    m_World.ApplicationPause(false);
    m_World.ApplicationFocus(true);

    // A disabled component on an active object hears them too, as it hears the quit.
    const std::vector<std::string> expected = {
        "parent blur",         "child blur",          "disabled blur",     "parent background",
        "child background",    "disabled background", "parent foreground", "child foreground",
        "disabled foreground", "parent focus",        "child focus",       "disabled focus"};
    EXPECT_EQ(m_Journal, expected);
}

TEST_F(ApplicationFocusTest, ComponentDestroyedByAnEarlierHookIsNotCalled) {
    FocusListener& first = Listen("first");
    FocusListener& second = Listen("second");
    // The second listener was created later, so it is still waiting for its turn when the first
    // one's hook destroys it.
    first.DestroyOnFocus = &second.GetGameObject();

    m_World.ApplicationFocus(true);

    EXPECT_EQ(m_Journal, std::vector<std::string>{"first focus"});
}

}  // namespace
