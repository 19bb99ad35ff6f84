/*
 * Holds an editable line of UTF-8 text and routes keyboard input to whichever field has the focus.
 * Typing, deleting and submitting end in SetText, the one place that stores the text, refreshes
 * the display and reports a change. Focus is not stored in the field: the world's TouchDispatcher
 * holds it, and the field asks for it or gives it up there.
 */
#include "engine/ui/TextField.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InterfaceRoot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchDispatcher.h"

namespace engine::ui {

namespace {
// Bytes of the form 10xxxxxx continue a UTF-8 code point; any other byte starts one.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Counts the bytes that start a code point, so "é", two bytes long, counts as one.
std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// The longest start of `text` with at most `limit` code points.
std::size_t PrefixBytes(std::string_view text, std::size_t limit) {
    // Stops only at a byte that starts a code point, so none is split. For "aéb" and limit 2 the
    // result is 3: one byte for "a" and two for "é".
    std::size_t points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(text[i])) {
            if (points == limit) {
                return i;
            }
            ++points;
        }
    }
    return text.size();
}

TouchDispatcher* DispatcherOf(World& world) {
    InterfaceRoot* root = InterfaceRoot::Find(world);
    return root != nullptr ? &root->GetTouchDispatcher() : nullptr;
}
}  // namespace

void TextField::SetText(std::string text) {
    // Cutting comes before the comparison, so a text that differs only beyond the limit counts as
    // unchanged and raises no event.
    if (CharacterLimit > 0) {
        text.resize(PrefixBytes(text, static_cast<std::size_t>(CharacterLimit)));
    }
    if (text == m_Text) {
        return;
    }
    m_Text = std::move(text);
    Show();
    const std::string value = m_Text;  // listeners may change the text again
    OnValueChanged.Invoke(value);
}

void TextField::AppendText(std::string_view typed) {
    std::string printable;
    printable.reserve(typed.size());
    for (char c : typed) {
        // The cast matters: where char is signed, bytes of multi-byte characters are negative and
        // would be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20u && c != 0x7F) {
            printable.push_back(c);
        }
    }
    if (CharacterLimit > 0) {
        const std::size_t limit = static_cast<std::size_t>(CharacterLimit);
        const std::size_t used = CodePoints(m_Text);
        // Only the remaining room is filled: limit 5 with 3 used takes 2 more. The test for used
        // >= limit also keeps the unsigned subtraction from wrapping when the text is already
        // longer than the limit.
        printable.resize(used >= limit ? 0 : PrefixBytes(printable, limit - used));
    }
    if (!printable.empty()) {
        SetText(m_Text + printable);
    }
}

void TextField::Backspace() {
    if (m_Text.empty()) {
        return;
    }
    // Edits a copy, because SetText must still see the old text to notice the change. For "aé" the
    // loop drops the continuation byte and the next step the lead byte, leaving "a".
    std::string text = m_Text;
    while (!text.empty() && IsContinuation(text.back())) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
    SetText(std::move(text));
}

void TextField::SubmitText(std::string text) {
    // The text is set first so that OnEndEdit reports the new one. On an unfocused field EndEdit
    // does nothing, and only OnValueChanged can fire.
    SetText(std::move(text));
    EndEdit();
}

void TextField::Focus() {
    if (!IsInteractable()) {
        return;
    }
    if (TouchDispatcher* dispatcher = DispatcherOf(GetWorld())) {
        dispatcher->SetFocus(this);
    } else {
        Log::Warning("TextField " + GetGameObject().GetName() +
                     " cannot take the focus: the world has no interface installed");
    }
}

void TextField::EndEdit() {
    // Without this check, disabling one field would take the focus from another.
    if (!IsFocused()) {
        return;
    }
    if (TouchDispatcher* dispatcher = DispatcherOf(GetWorld())) {
        dispatcher->SetFocus(nullptr);
    }
}

bool TextField::IsFocused() const {
    const TouchDispatcher* dispatcher = DispatcherOf(GetWorld());
    return dispatcher != nullptr && dispatcher->FocusedField() == this;
}

bool TextField::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() &&
           CanvasGroup::EffectiveOf(GetGameObject()).Interactable;
}

void TextField::OnEnable() {
    Show();
}

void TextField::OnDisable() {
    // Forgets a press in progress, so a release after the field is enabled again does not focus
    // it.
    m_Held = false;
    EndEdit();
}

void TextField::OnPointerDown(const PointerData& /*pointer*/) {
    m_Held = IsInteractable();
}

void TextField::OnPointerUp(const PointerData& pointer) {
    if (!m_Held) {
        return;
    }
    m_Held = false;
    // The release is reported wherever the finger lifts, so the position is tested here. Focus
    // then checks again that the field is interactable, as that may have changed during the press.
    if (RectTransform::PlacementOf(GetGameObject()).Screen.Contains(pointer.Position)) {
        Focus();
    }
}

// Either reference may be unset or its object gone; the other is still updated.
void TextField::Show() {
    if (Text* text = TextComponent.Get()) {
        text->SetText(m_Text);
    }
    if (Text* placeholder = Placeholder.Get()) {
        placeholder->SetEnabled(m_Text.empty());
    }
}

bool TextInput::Type(World& world, std::string_view text) {
    TextField* field = Focused(world);
    if (field == nullptr) {
        return false;
    }
    field->AppendText(text);
    return true;
}

bool TextInput::Backspace(World& world) {
    TextField* field = Focused(world);
    if (field == nullptr) {
        return false;
    }
    field->Backspace();
    return true;
}

bool TextInput::Submit(World& world) {
    TextField* field = Focused(world);
    if (field == nullptr) {
        return false;
    }
    // EndEdit raises OnEndEdit through the dispatcher; the text itself stays as it is.
    field->EndEdit();
    return true;
}

TextField* TextInput::Focused(World& world) {
    TouchDispatcher* dispatcher = DispatcherOf(world);
    return dispatcher != nullptr ? dispatcher->FocusedField() : nullptr;
}

}  // namespace engine::ui
