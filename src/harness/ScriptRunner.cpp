/*
 * Turns the timed actions of a script into pointer, key and focus input for a world, driven by one
 * BeforeStep call per frame. BeforeStep either advances the single touch held in m_Touch or hands
 * due actions to Perform, which works out a screen point and opens a touch through BeginTap or
 * BeginDrag. Points on the board pass through WorldPoint and end the run through Fail when they
 * cannot be found, while trouble with buttons and text is logged and the run goes on. m_Next moves
 * past an action before that action runs, so no action is performed twice.
 */
#include "harness/ScriptRunner.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchDispatcher.h"
#include "flow/GameManager.h"
#include "flow/level/LevelData.h"
#include "pieces/BinController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/LevelParts.h"
#include "ui/UIBehavior.h"
#include "ui/UIManager.h"

namespace {

// Game time is a sum of float frame lengths: "1.0" may come out a hair short of 1 on the frame
// meant to reach it.
constexpr double kTimeTolerance = 1e-6;

// The pointer every scripted touch uses.
constexpr int kPointerId = 0;

// Divisor for ReferenceToScreen when the world has no canvas, so neither part may be zero.
constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

// The y of the vector is the script's Z: a cell read from "2 5" prints as "(2, 5)".
std::string CellText(glm::ivec2 cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// The walk starts at the object itself, so a button whose own graphic takes the touch passes, as
// does one touched on a label somewhere below it.
bool IsAtOrBelow(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* at = &object; at != nullptr; at = at->GetParent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

// The parts of "A/B/C": C is the object's own name, B and A names of objects above it, in that
// order from the bottom up (not necessarily its parent and grandparent).
std::vector<std::string_view> PathParts(std::string_view path) {
    // The parts are views into `path`, so the string behind it must outlive them.
    // "PopupWin/btnHome" has its slash at 8: the first part is the 8 characters before it, the
    // search resumes at 9 and the rest is the last part. An empty path gives one empty part, so
    // the result is never an empty list.
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t slash = path.find('/', at);
        parts.push_back(path.substr(at, slash == std::string_view::npos ? path.npos : slash - at));
        if (slash == std::string_view::npos) {
            return parts;
        }
        at = slash + 1;
    }
}

// The last part must be the object's own name; the others are looked for on the way up, skipping
// objects that do not match. With PopupWin/btnHome, `wanted` starts at 1, a parent named Row is
// passed over and a grandparent named PopupWin brings it to 0. Taking the nearest match is enough,
// since it leaves the most ancestors for the names still to come.
bool MatchesPath(const engine::GameObject& object, const std::vector<std::string_view>& parts) {
    if (parts.empty() || object.GetName() != parts.back()) {
        return false;
    }
    std::size_t wanted = parts.size() - 1;
    for (const engine::GameObject* at = object.GetParent(); at != nullptr && wanted > 0;
         at = at->GetParent()) {
        if (at->GetName() == parts[wanted - 1]) {
            --wanted;
        }
    }
    return wanted == 0;
}

// Goes depth first, an object before its children. One root can lie below another, so a button may
// be reached twice; without the duplicate check Press would count it as two and call its name
// ambiguous.
void CollectButtons(engine::GameObject& object, std::vector<engine::ui::Button*>& out) {
    for (engine::ui::Button* button : object.GetComponents<engine::ui::Button>()) {
        if (std::find(out.begin(), out.end(), button) == out.end()) {
            out.push_back(button);
        }
    }
    for (engine::GameObject* child : object.GetChildren()) {
        CollectButtons(*child, out);
    }
}

// Every button of the screens, hidden ones included: the registered screens first, then any
// other canvas that takes part.
std::vector<engine::ui::Button*> AllButtons(engine::World& world) {
    // The order of the roots decides the order of the buttons, and with it which reason Press
    // reports first.
    std::vector<engine::GameObject*> roots;
    const auto addRoot = [&roots](engine::GameObject& root) {
        if (std::find(roots.begin(), roots.end(), &root) == roots.end()) {
            roots.push_back(&root);
        }
    };
    if (const UIManager* screens = UIManager::Existing()) {
        for (UIBehavior* screen : screens->listPopup) {
            if (screen != nullptr) {
                addRoot(screen->GetGameObject());
            }
        }
    }
    // Nested canvases lead to the same root canvas, which addRoot then keeps once.
    for (engine::ui::Canvas* canvas : world.FindObjectsOfType<engine::ui::Canvas>()) {
        addRoot(canvas->RootCanvas().GetGameObject());
    }
    std::vector<engine::ui::Button*> buttons;
    for (engine::GameObject* root : roots) {
        CollectButtons(*root, buttons);
    }
    return buttons;
}

// Why a touch at the button's centre would not press it; empty when it would.
std::string WhyNotPressable(engine::World& world, const engine::ui::Button& button) {
    // The checks run from the button outwards and the first that fails gives the reason. The
    // raycast comes last because it can only say that something else was hit, not that the button
    // is hidden or disabled.
    const engine::GameObject& object = button.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return "the button is hidden (not active)";
    }
    if (!button.IsEnabled()) {
        return "the button is disabled";
    }
    // Only the nearest screen above the button is asked, hence the break. A button with no screen
    // above it passes this step.
    for (const engine::GameObject* at = &object; at != nullptr; at = at->GetParent()) {
        if (const UIBehavior* screen = at->GetComponent<UIBehavior>()) {
            if (!screen->IsShown()) {
                return "the button's screen " + at->GetName() + " is not shown";
            }
            break;
        }
    }
    const engine::ui::GroupState group = engine::ui::CanvasGroup::EffectiveOf(object);
    if (group.Alpha <= 0.0f) {
        return "the button is hidden (fully transparent)";
    }
    if (!group.BlocksRaycasts) {
        return "the button is hidden (its screen lets touches through)";
    }
    if (!button.IsInteractable()) {
        return "the button is not interactable";
    }
    // Probes the same point that Press will touch, the centre of the drawn rectangle, so the
    // answer holds for the tap that follows.
    const engine::ui::Rect rect = engine::ui::RectTransform::PlacementOf(object).Screen;
    const engine::ui::Graphic* hit =
        engine::ui::TouchDispatcher::RaycastInterface(world, rect.Center());
    if (hit == nullptr) {
        return "nothing takes a touch at the button's centre";
    }
    // A hit on the button or on something below it counts as the button; a hit on one of its
    // parents or on any other object means it is covered.
    if (!IsAtOrBelow(hit->GetGameObject(), object)) {
        return "the button is covered by " + hit->GetGameObject().GetName();
    }
    return "";
}

}  // namespace

// The world is kept as a plain pointer and must outlive the runner.
ScriptRunner::ScriptRunner(engine::World& world, ScriptFile script, std::function<void()> dump)
    : m_World(&world), m_Script(std::move(script)), m_Dump(std::move(dump)) {}

// m_Next is already past the last action while that action's touch is still down, so the touch has
// to be checked too. After a quit with actions left behind it this stays false; callers need
// QuitRequested for that case.
bool ScriptRunner::Finished() const {
    return !Failed() && !m_Touch && m_Next >= m_Script.Actions().size();
}

void ScriptRunner::BeforeStep() {
    if (Failed() || m_QuitRequested) {
        return;
    }
    // An open touch takes the whole frame. Returning even after the release keeps the next action
    // from putting the same pointer down in the frame that lifts it.
    if (m_Touch) {
        ContinueTouch();
        return;
    }
    const double now = m_World->GetTime().ScheduleTime();
    const std::vector<ScriptAction>& actions = m_Script.Actions();
    // Due actions share a frame until one opens a touch, fails or quits. With key, tap-cell and
    // dump all at 1.0, the key and the touch down go out in frame n, the release in n+1 and the
    // dump runs in n+2.
    while (m_Next < actions.size() && !Failed() && !m_QuitRequested && !m_Touch) {
        const ScriptAction& action = actions[m_Next];
        // Times never go back within a script, so the first action still to come ends the search.
        // An action at 1.0 already runs when the clock reads 0.9999995.
        if (action.Time > now + kTimeTolerance) {
            return;
        }
        ++m_Next;
        Perform(action);
    }
}

void ScriptRunner::Perform(const ScriptAction& action) {
    switch (action.Verb) {
        case ScriptVerb::TAP_WELL:
            // An empty point means the run has already failed, so nothing more is reported here.
            if (const auto at = WellPoint(action)) {
                BeginTap(*at);
            }
            break;
        case ScriptVerb::TAP_CELL:
            if (const auto at = CellPoint(action, action.Cell)) {
                BeginTap(*at);
            }
            break;
        case ScriptVerb::DRAG: {
            const auto from = CellPoint(action, action.Cell);
            // The end is looked up only once the start was found. Otherwise a second Fail would
            // replace the first message in m_Error.
            const auto to = from ? CellPoint(action, action.ToCell) : std::nullopt;
            if (from && to) {
                BeginDrag(*from, *to);
            }
            break;
        }
        case ScriptVerb::DRAG_TO_BIN: {
            const auto from = CellPoint(action, action.Cell);
            const auto to = from ? BinPoint(action) : std::nullopt;
            if (from && to) {
                BeginDrag(*from, *to);
            }
            break;
        }
        case ScriptVerb::PRESS:
            Press(action);
            break;
        case ScriptVerb::TAP_SCREEN:
            // What lies at the point is not checked, so this tap cannot fail the run.
            BeginTap(ReferenceToScreen(action.Point));
            break;
        case ScriptVerb::KEY:
            // Opens no touch, so the next due action can still run in this frame.
            m_World->GetInput().PushKey({action.Name});
            break;
        // Any name other than "gained" is passed on as a loss of focus.
        case ScriptVerb::FOCUS:
            // As the window reports it: to every active component, between two frames.
            m_World->ApplicationFocus(action.Name == "gained");
            break;
        case ScriptVerb::TYPE:
            Type(action);
            break;
        case ScriptVerb::DUMP:
            if (m_Dump) {
                m_Dump();
            } else {
                engine::Log::Warning(m_Script.Where(action) + ": dump has nowhere to go");
            }
            break;
        case ScriptVerb::QUIT:
            // Actions run only while no touch is open, so a quit never leaves the pointer down.
            m_QuitRequested = true;
            break;
    }
}

// Arrived is set from the start, so the next ContinueTouch goes straight to the release without a
// move.
void ScriptRunner::BeginTap(glm::vec2 at) {
    m_World->GetInput().Push({engine::PointerPhase::DOWN, at, kPointerId});
    m_Touch = Touch{false, at, at, m_World->GetTime().ScheduleTime(), true};
}

// Both ends are screen points fixed at the touch down; a camera that moves during the drag does
// not change the path.
void ScriptRunner::BeginDrag(glm::vec2 from, glm::vec2 to) {
    m_World->GetInput().Push({engine::PointerPhase::DOWN, from, kPointerId});
    m_Touch = Touch{true, from, to, m_World->GetTime().ScheduleTime(), false};
}

// Sends one pointer event per call. For a drag from x 100 to x 400, 0.1 s after the start the
// share is 0.1 / 0.3, a third, and the move goes to x 200.
void ScriptRunner::ContinueTouch() {
    Touch& touch = *m_Touch;
    engine::InputQueue& input = m_World->GetInput();
    // `touch` refers into m_Touch, so its end point is used before the reset and nothing may read
    // it afterwards.
    if (touch.Arrived) {
        input.Push({engine::PointerPhase::UP, touch.To, kPointerId});
        m_Touch.reset();
        return;
    }
    const double elapsed = m_World->GetTime().ScheduleTime() - touch.StartTime;
    const double share = std::clamp(elapsed / DragSeconds, 0.0, 1.0);
    // The time tolerance is divided by DragSeconds to become a share, so 0.2999995 s already
    // counts as arrived. The last move uses the exact end point instead of an interpolated one,
    // and the release waits for the next frame.
    if (share >= 1.0 - kTimeTolerance / DragSeconds) {
        input.Push({engine::PointerPhase::MOVE, touch.To, kPointerId});
        touch.Arrived = true;
        return;
    }
    const glm::vec2 at = touch.From + (touch.To - touch.From) * static_cast<float>(share);
    input.Push({engine::PointerPhase::MOVE, at, kPointerId});
}

// Gathers every button that fits the path, then keeps those a touch would reach. Hidden buttons of
// the same name therefore do not make a name ambiguous; two or more reachable ones do, and then
// none is touched.
void ScriptRunner::Press(const ScriptAction& action) {
    const std::vector<std::string_view> parts = PathParts(action.Name);
    std::vector<engine::ui::Button*> matches;
    for (engine::ui::Button* button : AllButtons(*m_World)) {
        if (MatchesPath(button->GetGameObject(), parts)) {
            matches.push_back(button);
        }
    }
    const std::string where = m_Script.Where(action) + ": press " + action.Name + ": ";
    if (matches.empty()) {
        engine::Log::Error(where + "no button of that name");
        return;
    }
    std::vector<engine::ui::Button*> pressable;
    // Kept from the first match that cannot be pressed, as the sample reason when several fail.
    std::string firstReason;
    for (engine::ui::Button* button : matches) {
        const std::string reason = WhyNotPressable(*m_World, *button);
        if (reason.empty()) {
            pressable.push_back(button);
        } else if (firstReason.empty()) {
            firstReason = reason;
        }
    }
    if (pressable.size() > 1) {
        // Built from the first reachable button: for btnHome below PopupWin the hint reads
        // PopupWin/btnHome.
        const engine::GameObject* parent = pressable.front()->GetGameObject().GetParent();
        std::string hint;
        if (parent != nullptr) {
            hint = "; name an object above it, as in " + parent->GetName() + "/" + action.Name;
        }
        engine::Log::Error(where + std::to_string(pressable.size()) +
                           " shown buttons have that name" + hint);
        return;
    }
    if (pressable.empty()) {
        if (matches.size() == 1) {
            engine::Log::Error(where + firstReason);
        } else {
            engine::Log::Error(where + "none of the " + std::to_string(matches.size()) +
                               " buttons of that name can be pressed (" + firstReason + ")");
        }
        return;
    }
    const engine::ui::Rect rect =
        engine::ui::RectTransform::PlacementOf(pressable.front()->GetGameObject()).Screen;
    BeginTap(rect.Center());
}

void ScriptRunner::Type(const ScriptAction& action) {
    engine::ui::TextField* field = engine::ui::TextInput::Focused(*m_World);
    if (field == nullptr) {
        engine::Log::Error(m_Script.Where(action) + ": type: no text field has the focus");
        return;
    }
    // Each backspace takes at most one code point, and a code point is at least a byte.
    for (std::size_t left = field->GetText().size(); left > 0 && !field->GetText().empty();
         --left) {
        // The text is read again after each backspace. For "né", 3 bytes but 2 code points, the
        // loop ends after two because the field is empty; the byte count is just the upper limit
        // that ends it should a backspace take nothing away.
        engine::ui::TextInput::Backspace(*m_World);
    }
    engine::ui::TextInput::Type(*m_World, action.Name);
    engine::ui::TextInput::Submit(*m_World);
}

// A filled m_Error is itself the failed state: it ends the loop in BeforeStep and turns later
// calls into no-ops. Callers return right after this, so the first message stays.
void ScriptRunner::Fail(const ScriptAction& action, const std::string& reason) {
    m_Error = m_Script.Where(action) + ": " + reason;
    engine::Log::Error(m_Error);
}

std::optional<glm::vec2> ScriptRunner::CellPoint(const ScriptAction& action, glm::ivec2 cell) {
    const MapManager* map = LevelParts::Board();
    if (map == nullptr) {
        Fail(action, "cell " + CellText(cell) + ": there is no board");
        return std::nullopt;
    }
    GridController* grid = map->GetGridById(cell.x, cell.y);
    if (grid == nullptr) {
        // Stays empty without level data; with it the message ends like "cell (9, 1) is outside
        // the board (6 x 7)".
        std::string size;
        if (const LevelData* data = LevelParts::Data()) {
            size = " (" + std::to_string(data->Width) + " x " + std::to_string(data->Height) + ")";
        }
        Fail(action, "cell " + CellText(cell) + " is outside the board" + size);
        return std::nullopt;
    }
    return WorldPoint(action, grid->GetGameObject().transform.GetPosition(),
                      "cell " + CellText(cell));
}

// The well is looked up anew for each action and no pointer to it is kept between frames.
std::optional<glm::vec2> ScriptRunner::WellPoint(const ScriptAction& action) {
    const CreatorWellController* well = LevelParts::Well();
    if (well == nullptr) {
        Fail(action, "there is no summoning well");
        return std::nullopt;
    }
    return WorldPoint(action, well->GetGameObject().transform.GetPosition(), "the well");
}

std::optional<glm::vec2> ScriptRunner::BinPoint(const ScriptAction& action) {
    const BinController* bin = LevelParts::Bin();
    if (bin == nullptr) {
        Fail(action, "there is no bin");
        return std::nullopt;
    }
    return WorldPoint(action, bin->GetGameObject().transform.GetPosition(), "the bin");
}

// Last step shared by cells, well and bin; `what` names the target in the failure message.
std::optional<glm::vec2> ScriptRunner::WorldPoint(const ScriptAction& action,
                                                  const glm::vec3& position,
                                                  const std::string& what) {
    const engine::Camera* camera = engine::Camera::Main(*m_World);
    if (camera == nullptr) {
        Fail(action, what + ": there is no main camera");
        return std::nullopt;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(position, m_World->ScreenSize());
    // A point at or behind the camera can still project to plausible x and y, so its depth has to
    // be checked before they are used. A point in front but off the screen is returned as it is.
    if (screen.z <= 0.0f) {
        Fail(action, what + " is behind the camera");
        return std::nullopt;
    }
    return glm::vec2{screen.x, screen.y};
}

// Uses the canvas root's own transform, so a scripted point lands where the interface draws that
// reference pixel.
glm::vec2 ScriptRunner::ReferenceToScreen(glm::vec2 point) const {
    // The outermost canvas's root covers the screen in reference pixels, scaled by its scaler.
    if (const engine::ui::Canvas* canvas = m_World->FindObjectOfType<engine::ui::Canvas>()) {
        const engine::GameObject& root = canvas->RootCanvas().GetGameObject();
        return engine::ui::RectTransform::PlacementOf(root).InnerToScreen.Apply(point);
    }
    // No screens at all: stretch the reference frame over the drawing area.
    const glm::vec2 size = m_World->ScreenSize();
    // On a 540 x 960 drawing area, the point (540, 960) becomes (270, 480).
    return point * size / kReferenceResolution;
}
