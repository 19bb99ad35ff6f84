#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A one-line text input. A tap on it (down and up inside) gives it the keyboard focus; a touch
// going down anywhere else, Submit, or the field stopping taking part takes the focus away and
// calls OnEndEdit. Typed text reaches the focused field through TextInput, which the platform's
// keyboard code calls; the field's own AppendText / Backspace / SetText work focused or not.
//
// The field shows its text in TextComponent and enables Placeholder only while the text is
// empty; both are set when the screen is authored. Focus lives with the world's interface
// (InstallInterface): without it a field cannot be focused.
class TextField : public Component, public IPointerHandler {
public:
    Weak<Text> TextComponent;
    Weak<Text> Placeholder;
    bool Interactable = true;
    // Most code points the text may hold; 0 for no limit.
    int CharacterLimit = 0;
    // After every change of the text, with the new text.
    UiEvent<const std::string&> OnValueChanged;
    // When the field loses the focus, with its text.
    UiEvent<const std::string&> OnEndEdit;

    [[nodiscard]] const std::string& GetText() const { return m_Text; }
    // Cut to CharacterLimit; OnValueChanged when the text changed.
    void SetText(std::string text);
    // Adds typed text at the end; control characters (line breaks, tabs) are dropped.
    void AppendText(std::string_view typed);
    // Removes the last code point.
    void Backspace();
    // Takes a whole text (from a platform text dialog, say) and ends editing.
    void SubmitText(std::string text);

    // Takes the focus (if interactable), ending the edit of any other field.
    void Focus();
    // Gives the focus up, if it has it.
    void EndEdit();
    [[nodiscard]] bool IsFocused() const;
    // Its own flag, its groups' and its taking part in the world.
    [[nodiscard]] bool IsInteractable() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerData& pointer) override;
    void OnPointerUp(const PointerData& pointer) override;

private:
    void Show();

    std::string m_Text;
    bool m_Held = false;
};

// Where the platform's keyboard code sends text: to the world's focused text field.
class TextInput {
public:
    TextInput() = delete;

    // Each returns whether a focused field took the input.
    static bool Type(World& world, std::string_view text);
    static bool Backspace(World& world);
    // The return key: ends editing of the focused field.
    static bool Submit(World& world);
    [[nodiscard]] static TextField* Focused(World& world);
};

}  // namespace engine::ui
