#pragma once

#include <algorithm>
#include <cstddef>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// A key going down, named as the platform names keys: "Escape", "Return", "Space", "M", "F1".
// A key pressed while Ctrl is held comes a second time, as "Ctrl+" and its name ("Ctrl+Z").
// Typing into a text field sends its keys both ways: as text events to the field and as key
// events to whoever asks.
struct KeyEvent {
    std::string Name;
};

// Pointer events waiting for the next frame's input step. Devices (and tests) push; the touch
// dispatcher takes them all at the start of the frame.
//
// Keys are kept per frame instead: the world's input step moves the keys pushed since the last
// frame into the frame's set, which every part of the game can ask about during that frame
// (and until the next frame's input step). A key pushed during a frame counts for the next one.
class InputQueue {
public:
    void Push(const PointerEvent& event) {
        m_Pending.push_back(event);
        m_LastPosition = event.Position;
        const auto seen = FindSeen(event.PointerId);
        if (event.Phase == PointerPhase::UP) {
            if (seen != m_Seen.end()) {
                m_Seen.erase(seen);
            }
        } else if (seen != m_Seen.end()) {
            seen->Position = event.Position;
        } else {
            m_Seen.push_back({event.PointerId, event.Position});
        }
    }
    [[nodiscard]] std::vector<PointerEvent> TakeAll() {
        std::vector<PointerEvent> events;
        events.swap(m_Pending);
        return events;
    }
    // The same into the caller's list, which is emptied first; the two lists swap storage, so a
    // caller that keeps its list takes events without allocating.
    void TakeAll(std::vector<PointerEvent>& into) {
        into.clear();
        into.swap(m_Pending);
    }
    void PushText(TextEvent event) { m_PendingText.push_back(std::move(event)); }
    [[nodiscard]] std::vector<TextEvent> TakeText() {
        std::vector<TextEvent> events;
        events.swap(m_PendingText);
        return events;
    }
    void TakeText(std::vector<TextEvent>& into) {
        into.clear();
        into.swap(m_PendingText);
    }
    // The pointer events waiting for the next input step, oldest first; nothing is taken. For a
    // system that runs before the touch dispatcher and wants to know a finger went down.
    [[nodiscard]] const std::vector<PointerEvent>& PendingPointers() const { return m_Pending; }
    // Where the last pointer step pushed was, whichever pointer it came from.
    [[nodiscard]] glm::vec2 LastPosition() const { return m_LastPosition; }
    // Where one pointer was last seen (what an object dragged by that finger follows): its last
    // DOWN or MOVE pushed. Nothing before any, and nothing once its UP is pushed.
    [[nodiscard]] std::optional<glm::vec2> PointerPosition(int pointerId) const {
        const auto seen = std::find_if(m_Seen.begin(), m_Seen.end(),
                                       [pointerId](const Seen& s) { return s.Id == pointerId; });
        return seen != m_Seen.end() ? std::optional<glm::vec2>(seen->Position) : std::nullopt;
    }

    // What the touch dispatcher has handed out so far, kept by it: it notes each pointer step
    // before it tells anyone of it. World objects hear of touches through OnTouchDown and
    // OnTouchUp, which carry no event, and ask here whose they are.
    void NoteDelivered(const PointerEvent& event) {
        if (event.Phase == PointerPhase::MOVE) {
            return;
        }
        m_Touching = event.PointerId;
        const auto down = std::find(m_Down.begin(), m_Down.end(), event.PointerId);
        if (event.Phase == PointerPhase::UP && down != m_Down.end()) {
            m_Down.erase(down);
        } else if (event.Phase == PointerPhase::DOWN && down == m_Down.end()) {
            m_Down.push_back(event.PointerId);
        }
    }
    // The pointer whose DOWN or UP is being told to the world now; outside those calls the last
    // one told, and 0 before any.
    [[nodiscard]] int TouchingPointer() const { return m_Touching; }
    // The pointer's DOWN has been handed out and its UP not yet.
    [[nodiscard]] bool IsDown(int pointerId) const {
        return std::find(m_Down.begin(), m_Down.end(), pointerId) != m_Down.end();
    }

    void PushKey(KeyEvent event) { m_PendingKeys.push_back(std::move(event)); }
    // The input step: this frame's keys are the ones pushed since the last call.
    void BeginFrame() {
        m_FrameKeys.swap(m_PendingKeys);
        m_PendingKeys.clear();
    }
    // Whether the key went down in this frame; names compare without regard to ASCII case.
    [[nodiscard]] bool WasPressed(std::string_view name) const {
        for (const KeyEvent& key : m_FrameKeys) {
            if (SameKeyName(key.Name, name)) {
                return true;
            }
        }
        return false;
    }
    // This frame's keys in the order they went down.
    [[nodiscard]] const std::vector<KeyEvent>& FrameKeys() const { return m_FrameKeys; }

private:
    [[nodiscard]] static bool SameKeyName(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto lower = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            };
            if (lower(a[i]) != lower(b[i])) {
                return false;
            }
        }
        return true;
    }

    struct Seen {
        int Id = 0;
        glm::vec2 Position{0.0f};
    };
    [[nodiscard]] std::vector<Seen>::iterator FindSeen(int pointerId) {
        return std::find_if(m_Seen.begin(), m_Seen.end(),
                            [pointerId](const Seen& s) { return s.Id == pointerId; });
    }

    std::vector<PointerEvent> m_Pending;
    // The pointers pushed and not lifted, with where each was last; and those handed out as
    // down. A few entries (one a finger on the screen); they stay allocated once grown.
    std::vector<Seen> m_Seen;
    std::vector<int> m_Down;
    int m_Touching = 0;
    std::vector<TextEvent> m_PendingText;
    std::vector<KeyEvent> m_PendingKeys;
    std::vector<KeyEvent> m_FrameKeys;
    glm::vec2 m_LastPosition{0.0f};
};

}  // namespace engine
