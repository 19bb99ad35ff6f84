#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

enum class PointerPhase { DOWN, MOVE, UP };

// One step of the pointer: mouse and touch fingers arrive as one stream. Positions are screen
// pixels from the top-left corner of the drawing area.
struct PointerEvent {
    PointerPhase Phase = PointerPhase::DOWN;
    glm::vec2 Position{0.0f};
    int PointerId = 0;
};

// A key press meant for the focused text field.
struct TextEvent {
    enum class Kind { TEXT, BACKSPACE, SUBMIT };
    Kind Type = Kind::TEXT;
    std::string Text;  // UTF-8, for TEXT
};

// Pointer events waiting for the next frame's input step. Devices (and tests) push; the touch
// dispatcher takes them all at the start of the frame.
class InputQueue {
public:
    void Push(const PointerEvent& event) {
        m_Pending.push_back(event);
        m_LastPosition = event.Position;
    }
    [[nodiscard]] std::vector<PointerEvent> TakeAll() {
        std::vector<PointerEvent> events;
        events.swap(m_Pending);
        return events;
    }
    void PushText(TextEvent event) { m_PendingText.push_back(std::move(event)); }
    [[nodiscard]] std::vector<TextEvent> TakeText() {
        std::vector<TextEvent> events;
        events.swap(m_PendingText);
        return events;
    }
    // Where the pointer was last seen (what a dragged object follows).
    [[nodiscard]] glm::vec2 LastPosition() const { return m_LastPosition; }

private:
    std::vector<PointerEvent> m_Pending;
    std::vector<TextEvent> m_PendingText;
    glm::vec2 m_LastPosition{0.0f};
};

}  // namespace engine
