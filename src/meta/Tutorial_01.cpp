#include "meta/Tutorial_01.h"

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/GridColliderCheck.h"
#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "foundation/EventController.h"
#include "foundation/Utils.h"
#include "meta/TutorialController.h"
#include "meta/pfb_TutorialPanel.h"
#include "pieces/BaseMainController.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BinController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/LevelParts.h"
#include "ui/UIComboZone.h"
#include "ui/UIManager.h"
#include "ui/UITargetWinZone.h"
#include "ui/pfb_GamePlay.h"

namespace {

class LessonTouchRelay;

// One run of the merge lesson: the two cells, the touch-event components on their slimes and
// the relays that bring the board's touches to those components.
struct MergeLesson {
    engine::Weak<GridController> Grid01;
    engine::Weak<GridController> Grid02;
    engine::Weak<EventController> event01;
    engine::Weak<EventController> event02;
    std::vector<engine::Weak<LessonTouchRelay>> Relays;
    // Set once the merge is seen or the lesson is left; later touches and checks do nothing.
    bool Over = false;
    // Touches on the lesson slimes so far: a hint planned after one release is dropped when
    // another touch has come since.
    int Touches = 0;

    [[nodiscard]] bool IsLessonComponent(const EventController* events) const {
        return events != nullptr && (events == event01.Get() || events == event02.Get());
    }
    // Ends the lesson and removes every component it added. Safe to call more than once.
    void Remove();
};

// The board's touches land on the cells, which hand them to the picked slime's dragger only.
// This relay, added to every cell for the length of the lesson, hands the same touch to the
// picked slime's lesson component, so that component hears its slime being touched however the
// slime was picked (on its own cell or from a neighbouring one). The touch up goes to the
// component that heard the touch down, even if its slime has meanwhile gone back to its pool.
class LessonTouchRelay final : public engine::Component {
public:
    std::shared_ptr<MergeLesson> Lesson;

    void OnTouchDown() override {
        m_Picked.Reset();
        if (Lesson == nullptr || Lesson->Over) {
            return;
        }
        const auto* area = GetGameObject().GetComponent<GridColliderCheck>();
        const GridController* cell =
            area != nullptr ? area->GetNearestNoEmptyGridController() : nullptr;
        if (cell == nullptr || cell->isEmpty || cell->BaseObj == nullptr) {
            return;
        }
        auto* events = cell->BaseObj->GetGameObject().GetComponent<EventController>();
        if (!Lesson->IsLessonComponent(events)) {
            return;
        }
        m_Picked = events;
        events->OnTouchDown();
    }

    void OnTouchUp() override {
        EventController* events = m_Picked.Get();
        m_Picked.Reset();
        if (events != nullptr) {
            events->OnTouchUp();
        }
    }

private:
    engine::Weak<EventController> m_Picked;
};

void DestroyComponentOf(engine::Component* component) {
    if (component != nullptr) {
        component->GetGameObject().DestroyComponent(*component);
    }
}

void MergeLesson::Remove() {
    Over = true;
    DestroyComponentOf(event01.Get());
    DestroyComponentOf(event02.Get());
    for (const engine::Weak<LessonTouchRelay>& relay : Relays) {
        DestroyComponentOf(relay.Get());
    }
    event01.Reset();
    event02.Reset();
    Relays.clear();
}

// --- what the lesson works with ---

pfb_TutorialPanel* Panel() {
    const UIManager* screens = UIManager::Existing();
    return screens != nullptr ? screens->pfb_TutorialPanel : nullptr;
}

GameManager* Level() {
    return LevelParts::Manager();
}

MapManager* Board() {
    return LevelParts::Board();
}

CreatorWellController* Well() {
    return LevelParts::Well();
}

engine::Camera* MainCamera() {
    const Facade* root = Facade::Existing();
    return root != nullptr ? root->CAM_Main : nullptr;
}

const pfb_GamePlay* GamePlay() {
    const UIManager* screens = UIManager::Existing();
    return screens != nullptr ? screens->pfb_GamePlay : nullptr;
}

// The screen rectangle of an interface part of the gameplay screen, if it has one.
std::optional<engine::ui::Rect> ScreenRectOf(const engine::Component* part) {
    const auto* rect =
        part != nullptr ? part->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return std::nullopt;
    }
    return rect->GetScreenRect();
}

TutorialController* Host() {
    if (const Facade* root = Facade::Existing(); root != nullptr && root->TutorialController) {
        return root->TutorialController;
    }
    const engine::World* world = engine::World::Current();
    return world != nullptr ? world->FindObjectOfType<TutorialController>() : nullptr;
}

// The level the lesson runs on has ended (or there is none to run on).
bool LevelIsOver() {
    const GameManager* level = Level();
    return level == nullptr || level->GetGAME_STATE() == ::GAME_STATE::END;
}

void SetBoardBlocked(bool blocked) {
    if (GameManager* level = Level()) {
        level->SetBlockRaycaster3D(blocked);
    }
}

// Runs `action` after `seconds` of real time, unless the level has ended meanwhile.
void After(float seconds, std::function<void()> action) {
    TutorialController* host = Host();
    if (host == nullptr) {
        engine::Log::Error("Tutorial: no TutorialController to run its delays on.");
        return;
    }
    host->DelayRealtime(seconds, [step = std::move(action)] {
        if (!LevelIsOver()) {
            step();
        }
    });
}

// A level-1 monster on a lesson cell; a cell that is missing or taken is reported and skipped.
void PlaceMonster(::MONSTER_TYPE type, const GridPosition& position) {
    GameManager* level = Level();
    const MapManager* board = Board();
    const GridController* cell = board != nullptr ? board->GetGridById(position) : nullptr;
    if (level == nullptr || cell == nullptr || !cell->isEmpty) {
        engine::Log::Warning("Tutorial: cell (" + std::to_string(position.PosX()) + ", " +
                             std::to_string(position.PosZ()) + ") is not free.");
        return;
    }
    level->TryCreateANewMonster(type, position, 1);
}

BaseMonsterController* MonsterOn(const GridController* cell) {
    if (cell == nullptr || cell->isEmpty || cell->BaseObj == nullptr ||
        cell->BaseObj->MAIN_TYPE() != ::MAIN_TYPE::MONSTER) {
        return nullptr;
    }
    return dynamic_cast<BaseMonsterController*>(cell->BaseObj);
}

// Where the main camera draws an object's picture: screen pixels from the top-left. The picture
// stands on the object's place with its pivot there, sized by its world size at that distance; an
// object without a picture gives an empty rectangle at its place.
engine::ui::Rect PictureOnScreen(const engine::GameObject& object, const engine::Camera& camera) {
    const glm::ivec2 viewport = camera.GetWorld().ScreenSize();
    const glm::vec3 place = camera.WorldToScreenPoint(object.transform.GetPosition(), viewport);
    const glm::vec2 point{place.x, place.y};
    const auto* picture = object.GetComponent<engine::SpriteRenderer>();
    if (picture == nullptr) {
        return {point, point};
    }
    const glm::vec3 scale = object.transform.GetLossyScale();
    const glm::vec2 size =
        picture->Size * glm::vec2(scale.x, scale.y) * camera.PixelsPerUnit(place.z, viewport);
    // The pivot's y counts up from the picture's bottom, the screen's down from its top.
    const glm::vec2 topLeft{point.x - picture->Pivot.x * size.x,
                            point.y - (1.0f - picture->Pivot.y) * size.y};
    return engine::ui::Rect::FromPositionSize(topLeft, size);
}

// Shows a step's line in the guide text box, placed under the goal row so that it never hides
// the goals (nor, lying above the board, the board's cells).
void ShowGuide(pfb_TutorialPanel& panel, const char* text) {
    panel.SetGuideText(text);
    const pfb_GamePlay* screen = GamePlay();
    if (const std::optional<engine::ui::Rect> goals =
            ScreenRectOf(screen != nullptr ? screen->UITargetWinZone : nullptr)) {
        panel.PlaceGuideTextBelow(*goals);
    }
}

// Where the main camera shows the piece on a cell: screen pixels from the top-left, depth in z.
glm::vec3 ScreenPointOfPiece(const GridController* cell) {
    const engine::Camera* camera = MainCamera();
    if (cell == nullptr || camera == nullptr) {
        return glm::vec3(0.0f);
    }
    const engine::GameObject& object = !cell->isEmpty && cell->BaseObj != nullptr
                                           ? cell->BaseObj->GetGameObject()
                                           : cell->GetGameObject();
    return camera->WorldToScreenPoint(object.transform.GetPosition(),
                                      camera->GetWorld().ScreenSize());
}

// --- the merge lesson ---

void CheckMerge(const std::shared_ptr<MergeLesson>& lesson, bool touchedFirst);
void ShowHand(const MergeLesson& lesson);

// The hint after a release that did not merge: the hand again, unless the lesson is over, the
// player has touched a lesson slime since (`touch` is no longer the latest) or the hand already
// shows.
void ShowHandAgain(const MergeLesson& lesson, int touch) {
    const pfb_TutorialPanel* panel = Panel();
    if (lesson.Over || lesson.Touches != touch || panel == nullptr || panel->IsShown()) {
        return;
    }
    ShowHand(lesson);
}

// Gives the slime on one lesson cell its touch-event component: a touch hides the overlay, and
// each release is checked MergeCheckDelay later.
void AttachTouchEvents(const std::shared_ptr<MergeLesson>& lesson, bool first) {
    BaseMonsterController* slime = MonsterOn((first ? lesson->Grid01 : lesson->Grid02).Get());
    if (slime == nullptr) {
        return;
    }
    auto& events = slime->GetGameObject().AddComponent<EventController>();
    (first ? lesson->event01 : lesson->event02) = &events;
    const engine::Weak<EventController> self(&events);
    events.AddMouseDownEvent([lesson, first, self] {
        if (lesson->Over) {
            return;
        }
        const int touch = ++lesson->Touches;
        if (pfb_TutorialPanel* panel = Panel()) {
            panel->ActiveNormalPopup(false);
        }
        if (EventController* touched = self.Get()) {
            touched->AddMouseUpEvent([lesson, first, touch] {
                After(Tutorial_01::MergeCheckDelay, [lesson, first] { CheckMerge(lesson, first); });
                After(Tutorial_01::ReHintDelay, [lesson, touch] { ShowHandAgain(*lesson, touch); });
            });
        }
    });
}

// A lesson slime thrown into the bin would leave nothing to merge, and with the well shut the
// level could not go on: a fresh one takes its cell and the hand shows the move again.
void RestockLesson(const std::shared_ptr<MergeLesson>& lesson) {
    bool restocked = false;
    for (const bool first : {true, false}) {
        const GridController* cell = (first ? lesson->Grid01 : lesson->Grid02).Get();
        if (cell == nullptr || MonsterOn(cell) != nullptr) {
            continue;
        }
        DestroyComponentOf((first ? lesson->event01 : lesson->event02).Get());
        PlaceMonster(::MONSTER_TYPE::SLIME, first ? Tutorial_01::Pos01 : Tutorial_01::Pos02);
        AttachTouchEvents(lesson, first);
        restocked = true;
    }
    if (restocked) {
        // Once the new slimes have flown in from the well.
        After(Tutorial_01::MergeLessonDelay, [lesson] {
            if (!lesson->Over) {
                ShowHand(*lesson);
            }
        });
    }
}

// After a release of the slime on Grid01 the merge lands on Grid02, and the other way round.
void CheckMerge(const std::shared_ptr<MergeLesson>& lesson, bool touchedFirst) {
    if (lesson->Over) {
        return;
    }
    const BaseMonsterController* merged =
        MonsterOn((touchedFirst ? lesson->Grid02 : lesson->Grid01).Get());
    if (merged == nullptr || merged->CurrentStat.Level != 2) {
        RestockLesson(lesson);
        return;
    }
    lesson->Remove();
    After(Tutorial_01::AfterMergeDelay, &Tutorial_01::DoStep02);
}

void ShowHand(const MergeLesson& lesson) {
    pfb_TutorialPanel* panel = Panel();
    if (panel == nullptr) {
        return;
    }
    panel->ActiveNormalPopup(true);
    panel->SetLayoutVersion(2);
    panel->SetFocusDrag(ScreenPointOfPiece(lesson.Grid01.Get()),
                        ScreenPointOfPiece(lesson.Grid02.Get()));
    ShowGuide(*panel, Tutorial_01::MergeText);
}

// --- leaving the lesson ---

void OpenTheLevel() {
    if (CreatorWellController* well = Well()) {
        well->SetInteractable(true);
    }
    SetBoardBlocked(false);
}

// The level ended before the lesson did: nothing of the lesson stays behind.
void LeaveLesson() {
    if (pfb_TutorialPanel* panel = Panel()) {
        panel->AddEventCallback({});
        panel->ActiveNormalPopup(false);
    }
    OpenTheLevel();
    if (const MapManager* board = Board()) {
        for (const GridController* cell : board->ListGridController) {
            if (cell == nullptr) {
                continue;
            }
            if (auto* relay = cell->GetGameObject().GetComponent<LessonTouchRelay>()) {
                if (relay->Lesson != nullptr) {
                    relay->Lesson->Remove();
                }
            }
        }
    }
    if (TutorialController* host = Host()) {
        // The pending steps; this routine too, which ends right after.
        host->StopAllRoutines();
    }
}

engine::Routine WatchForLevelEnd() {
    co_await engine::WaitUntil(&LevelIsOver);
    LeaveLesson();
}

// The first run starts the lesson on the game's first frame, while the screens may still be
// taking the scaling rule for the display's shape: a frame and a guide placed then would drift
// once it applies. One frame later everything has settled; the first step is laid out again if
// it still shows.
engine::Routine LayOutFirstStepAgain() {
    co_await engine::NextFrame{};
    pfb_TutorialPanel* panel = Panel();
    if (panel != nullptr && panel->IsShown() && panel->LayoutForcus != nullptr &&
        panel->LayoutForcus->ActiveSelf()) {
        Tutorial_01::FocusWell();
        ShowGuide(*panel, Tutorial_01::WellText);
    }
}

}  // namespace

void Tutorial_01::FocusWell() {
    pfb_TutorialPanel* panel = Panel();
    const CreatorWellController* well = Well();
    const engine::Camera* camera = MainCamera();
    if (panel == nullptr || well == nullptr || camera == nullptr) {
        engine::Log::Warning("Tutorial: the well cannot be framed.");
        return;
    }
    // The frame goes round what the player sees: the well's picture stands up from its place on
    // the ground, so the middle of the picture, not the place, is the frame's centre.
    const glm::vec2 screenSize(camera->GetWorld().ScreenSize());
    const glm::vec2 onScreen = PictureOnScreen(well->GetGameObject(), *camera).Center();
    const glm::vec2 point = Utils::ConvertBottomLeftToMiddleCenterPoint(onScreen, screenSize);
    panel->SetFocus(point, WellFocusSize, 1.0f, true, glm::vec3(0.0f));
}

void Tutorial_01::Init() {
    pfb_TutorialPanel* panel = Panel();
    if (panel == nullptr) {
        engine::Log::Error("Tutorial: no tutorial panel.");
        return;
    }
    TutorialController* host = Host();
    if (host != nullptr) {
        // A lesson started again replaces the one running.
        host->StopAllRoutines();
    }
    panel->ActiveNormalPopup(true);
    panel->SetLayoutVersion(1);
    FocusWell();
    ShowGuide(*panel, WellText);
    SetBoardBlocked(true);
    panel->AddEventCallback(&Tutorial_01::OnClick01);
    if (host != nullptr) {
        host->StartRoutine(WatchForLevelEnd());
        host->StartRoutine(LayOutFirstStepAgain());
    }
}

void Tutorial_01::OnClick01() {
    pfb_TutorialPanel* panel = Panel();
    if (panel != nullptr) {
        // A step runs once: the button waits for the next step's action.
        panel->AddEventCallback({});
    }
    if (const UIManager* screens = UIManager::Existing();
        screens != nullptr && screens->pfb_GamePlay != nullptr) {
        screens->pfb_GamePlay->SetInteractable(false);
    }
    if (CreatorWellController* well = Well()) {
        well->SetInteractable(false);
    }
    PlaceMonster(::MONSTER_TYPE::SLIME, Pos01);
    PlaceMonster(::MONSTER_TYPE::SLIME, Pos02);
    SetBoardBlocked(false);
    if (panel != nullptr) {
        panel->ActiveNormalPopup(false);
    }
    After(MergeLessonDelay, &Tutorial_01::DoMergeLesson);
}

void Tutorial_01::DoMergeLesson() {
    const MapManager* board = Board();
    if (board == nullptr) {
        return;
    }
    auto lesson = std::make_shared<MergeLesson>();
    lesson->Grid01 = board->GetGridById(Pos01);
    lesson->Grid02 = board->GetGridById(Pos02);
    ShowHand(*lesson);
    AttachTouchEvents(lesson, true);
    AttachTouchEvents(lesson, false);
    for (GridController* cell : board->ListGridController) {
        if (cell == nullptr || cell->GetGameObject().GetComponent<GridColliderCheck>() == nullptr) {
            continue;
        }
        auto& relay = cell->GetGameObject().AddComponent<LessonTouchRelay>();
        relay.Lesson = lesson;
        lesson->Relays.emplace_back(&relay);
    }
}

void Tutorial_01::DoStep02() {
    pfb_TutorialPanel* panel = Panel();
    if (panel == nullptr) {
        return;
    }
    panel->ActiveNormalPopup(true);
    panel->SetLayoutVersion(1);
    FocusWell();
    ShowGuide(*panel, WellAgainText);
    SetBoardBlocked(true);
    panel->AddEventCallback(&Tutorial_01::OnClick02);
}

void Tutorial_01::OnClick02() {
    pfb_TutorialPanel* panel = Panel();
    if (panel == nullptr) {
        return;
    }
    // The board stays blocked: the tap that closes this step lands on the overlay.
    panel->ActiveNormalPopup(true);
    panel->SetLayoutVersion(3);
    panel->SetGuideText("");
    const BinController* bin = LevelParts::Bin();
    const engine::Camera* camera = MainCamera();
    if (bin != nullptr && camera != nullptr) {
        panel->SetCallout(0, PictureOnScreen(bin->GetGameObject(), *camera), BinText);
    } else {
        engine::Log::Warning("Tutorial: the bin cannot be shown.");
    }
    const pfb_GamePlay* screen = GamePlay();
    if (const std::optional<engine::ui::Rect> meter =
            ScreenRectOf(screen != nullptr ? screen->UIComboZone : nullptr)) {
        panel->SetCallout(1, *meter, ComboText);
    } else {
        engine::Log::Warning("Tutorial: the combo meter cannot be shown.");
    }
    panel->AddEventCallback(&Tutorial_01::OnClick03);
}

void Tutorial_01::OnClick03() {
    if (const Facade* root = Facade::Existing(); root != nullptr && root->PlayerData != nullptr) {
        root->PlayerData->SetDoTut01(1);
    }
    if (pfb_TutorialPanel* panel = Panel()) {
        panel->AddEventCallback({});
        panel->ActiveNormalPopup(false);
    }
    OpenTheLevel();
    if (TutorialController* host = Host()) {
        // The lesson is over: nothing more to watch for.
        host->StopAllRoutines();
    }
    struct Placement {
        ::MONSTER_TYPE Type;
        GridPosition Position;
    };
    const Placement placements[] = {
        {::MONSTER_TYPE::SLIME_TYPE3, {5, 1}}, {::MONSTER_TYPE::SLIME_TYPE3, {2, 4}},
        {::MONSTER_TYPE::SLIME_TYPE2, {7, 3}}, {::MONSTER_TYPE::SLIME_TYPE2, {8, 3}},
        {::MONSTER_TYPE::SLIME_TYPE4, {5, 4}}, {::MONSTER_TYPE::SLIME_TYPE4, {6, 4}},
        {::MONSTER_TYPE::SLIME_TYPE4, {2, 6}}, {::MONSTER_TYPE::SLIME_TYPE4, {5, 8}},
    };
    for (const Placement& placement : placements) {
        PlaceMonster(placement.Type, placement.Position);
    }
}
