/*
 * Exercises editable text fields: taking and losing the focus, editing, the length limit and the
 * two callbacks. A tap focuses a field; TextInput then sends typed text, backspace and submit to
 * the field that has the focus in that world. Every field made by the fixture records its value
 * changes and finished edits in two shared lists, so tests can check both what was reported and
 * how often. Keys can also arrive through the input queue, and then they take effect in the next
 * world step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {

using engine::ui::Text;
using engine::ui::TextField;
using engine::ui::TextInput;

class TextFieldTest : public uitest::InterfaceTest {
protected:
    // Builds a 300 x 80 field. The image gives taps something to hit, and the text and the
    // placeholder are child objects wired in by pointer.
    TextField& MakeField(const std::string& name, glm::vec2 topLeft) {
        engine::GameObject& object = MakeRect(screen, name, topLeft, {300, 80});
        object.AddComponent<engine::ui::Image>();
        auto& field = object.AddComponent<TextField>();
        field.TextComponent = &MakeRect(object, "text", {0, 0}, {300, 80}).AddComponent<Text>();
        field.Placeholder =
            &MakeRect(object, "placeholder", {0, 0}, {300, 80}).AddComponent<Text>();
        field.Placeholder->SetText("Level");
        field.OnValueChanged.AddListener(
            [this, name](const std::string& v) { changes.push_back(name + "=" + v); });
        field.OnEndEdit.AddListener(
            [this, name](const std::string& v) { ends.push_back(name + "=" + v); });
        return field;
    }

    engine::GameObject& screen = MakeScreen("screen");
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(TextFieldTest, TapFocusesAndTypedTextGoesToTheFocusedField) {
    TextField& field = MakeField("level", {100, 100});
    // The return value tells whether a field took the text, so a caller can notice that nobody was
    // listening.
    EXPECT_FALSE(TextInput::Type(world, "1"));  // nothing focused yet
    Tap({150, 120});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(TextInput::Focused(world), &field);

    EXPECT_TRUE(TextInput::Type(world, "1"));
    EXPECT_TRUE(TextInput::Type(world, "2"));
    EXPECT_EQ(field.GetText(), "12");
    EXPECT_EQ(field.TextComponent->GetText(), "12");
    EXPECT_EQ(changes, (std::vector<std::string>{"level=1", "level=12"}));

    EXPECT_TRUE(TextInput::Backspace(world));
    EXPECT_EQ(field.GetText(), "1");
    EXPECT_TRUE(TextInput::Submit(world));
    EXPECT_FALSE(field.IsFocused());
    // Typing and deleting add nothing here; the end is reported once, with the final text.
    EXPECT_EQ(ends, (std::vector<std::string>{"level=1"}));
}

TEST_F(TextFieldTest, TouchElsewhereEndsTheEditAndTapOnAnotherFieldMovesTheFocus) {
    TextField& first = MakeField("first", {100, 100});
    TextField& second = MakeField("second", {100, 300});
    Tap({150, 120});
    ASSERT_TRUE(first.IsFocused());
    // The fields cover y 100..180 and 300..380, so this tap can only mean the second one. The same
    // touch ends one edit and starts the other.
    Tap({150, 320});
    EXPECT_FALSE(first.IsFocused());
    EXPECT_TRUE(second.IsFocused());
    // An edit that changed nothing is still reported, with its empty text.
    EXPECT_EQ(ends, (std::vector<std::string>{"first="}));

    Tap({900, 1800});  // on nothing
    EXPECT_EQ(TextInput::Focused(world), nullptr);
    EXPECT_EQ(ends, (std::vector<std::string>{"first=", "second="}));
}

TEST_F(TextFieldTest, PlaceholderShowsOnlyWhileTheTextIsEmpty) {
    TextField& field = MakeField("level", {100, 100});
    EXPECT_TRUE(field.Placeholder->IsEnabled());
    field.SetText("3");
    EXPECT_FALSE(field.Placeholder->IsEnabled());
    field.SetText("");
    EXPECT_TRUE(field.Placeholder->IsEnabled());
}

// The limit counts code points, not bytes: "aé" takes three bytes but only two of the three
// places, so "b" still fits and "c" is dropped.
TEST_F(TextFieldTest, EditsKeepWholeCodePointsWithinTheLimit) {
    TextField& field = MakeField("name", {100, 100});
    field.CharacterLimit = 3;
    field.AppendText("a\xC3\xA9\n");  // "aé" and a line break, which is dropped
    EXPECT_EQ(field.GetText(), "a\xC3\xA9");
    field.AppendText("bc");
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    EXPECT_EQ(field.GetText(),
              "a\xC3\xA9"
              "b");
    field.AppendText("d");  // full: no change, no callback
    field.Backspace();
    field.Backspace();  // removes both bytes of "é"
    EXPECT_EQ(field.GetText(), "a");
    // Text set from code is cut to the limit just like typed text.
    field.SetText("abcdef");
    EXPECT_EQ(field.GetText(), "abc");
    // Five entries for six edits: the append to the full field is missing, as the callback follows
    // a real change of the text.
    EXPECT_EQ(changes, (std::vector<std::string>{"name=a\xC3\xA9",
                                                 "name=a\xC3\xA9"
                                                 "b",
                                                 "name=a\xC3\xA9", "name=a", "name=abc"}));
}

TEST_F(TextFieldTest, SubmitTextReplacesTheTextAndEndsTheEdit) {
    TextField& field = MakeField("level", {100, 100});
    Tap({150, 120});
    field.SubmitText("7");
    EXPECT_EQ(field.GetText(), "7");
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"level=7"}));
}

TEST_F(TextFieldTest, NonInteractableFieldCannotBeFocused) {
    TextField& field = MakeField("level", {100, 100});
    field.Interactable = false;
    Tap({150, 120});
    EXPECT_FALSE(field.IsFocused());
    // Switched back on, so that the second refusal can only come from the group on the parent
    // screen.
    field.Interactable = true;
    screen.AddComponent<engine::ui::CanvasGroup>().Interactable = false;
    Tap({150, 120});
    EXPECT_FALSE(field.IsFocused());
}

TEST_F(TextFieldTest, DeactivatedFieldLosesTheFocus) {
    TextField& field = MakeField("level", {100, 100});
    Tap({150, 120});
    // The focus is given up within this call; no frame runs before the checks.
    field.GetGameObject().SetActive(false);
    EXPECT_EQ(TextInput::Focused(world), nullptr);
    EXPECT_EQ(ends, (std::vector<std::string>{"level="}));
}

// Uses a bare world instead of the fixture, whose constructor would install the interface. The
// capture is created first so that it is there when the warning is logged.
TEST(TextFieldWithoutInterfaceTest, FocusIsRefusedWithAWarning) {
    engine::LogCapture capture;
    engine::World world;
    engine::GameObject& object = world.CreateObject("field");
    auto& field = object.AddComponent<TextField>();
    field.Focus();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(capture.Count(
                  engine::LogLevel::WARNING,
                  "TextField field cannot take the focus: the world has no interface installed"),
              1);
}

}  // namespace

namespace {

TEST_F(TextFieldTest, KeysQueuedByTheDeviceReachTheFocusedFieldInTheNextInputStep) {
    TextField& field = MakeField("level", {100, 100});
    Tap({150, 120});
    ASSERT_TRUE(field.IsFocused());
    engine::InputQueue& input = world.GetInput();
    input.PushText({engine::TextEvent::Kind::TEXT, "4"});
    // One event may hold several characters. In order, the queue gives "4", then "427", then "42"
    // after the backspace.
    input.PushText({engine::TextEvent::Kind::TEXT, "27"});
    input.PushText({engine::TextEvent::Kind::BACKSPACE, {}});
    EXPECT_EQ(field.GetText(), "") << "nothing happens before the frame's input step";
    // A single step works through all the queued keys, not one per frame.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(field.GetText(), "42");
    input.PushText({engine::TextEvent::Kind::SUBMIT, {}});
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"level=42"}));
}

}  // namespace
