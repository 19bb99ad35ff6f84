// The shipped first world on level 1 with the first lesson started, as the first run starts it,
// touched only through the pointer queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/RenderDevice.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/WorldDrawPass.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/ResultManager.h"
#include "foundation/EventController.h"
#include "meta/TutorialController.h"
#include "meta/Tutorial_01.h"
#include "meta/pfb_Home.h"
#include "meta/pfb_TutorialPanel.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BinController.h"
#include "pieces/CreatorWellController.h"
#include "support/TestWorld.h"
#include "ui/UIComboZone.h"
#include "ui/UIManager.h"
#include "ui/UITargetWinZone.h"
#include "ui/pfb_GamePlay.h"

namespace {

// The screen of the desktop window, of a narrower, taller phone and of the widest phone the
// layout keeps its usual rule for (1.6 : 1).
constexpr glm::ivec2 DesktopScreen{540, 960};
// Height to width is about 2.17 here against 1.78 for the desktop window, so the set covers
// screens on both sides of the desktop shape.
constexpr glm::ivec2 NarrowScreen{480, 1040};
constexpr glm::ivec2 WideScreen{600, 960};

// Two screen rectangles share some area (touching edges do not count).
bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    // The spans must cross on both axes. Boxes covering x from 0 to 10 and from 10 to 20 fail on
    // 10 < 10, whatever their y.
    return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

// Puts both corners into the failure messages, since a failed Overlap check alone would only say
// true or false.
std::string Describe(const engine::ui::Rect& r) {
    return "(" + std::to_string(r.Min.x) + ", " + std::to_string(r.Min.y) + ") - (" +
           std::to_string(r.Max.x) + ", " + std::to_string(r.Max.y) + ")";
}

// Brings a world to level 1 with the lesson ready to be started, and offers the steps through it
// as helpers. The lesson itself is left to the test, which calls Play(1) or one of the PlayTo
// functions. Those functions build on one another, so a test calls just the one for the step it
// wants.
class TutorialLessonFixture : public ::testing::Test {
protected:
    // The size comes in through the constructor because the world is a member built right here; by
    // SetUp it would be too late for BeforeBuild.
    explicit TutorialLessonFixture(glm::ivec2 screen = DesktopScreen)
        : m_World(Returning(screen)) {}

    static TestWorld::Options Returning(glm::ivec2 screen) {
        TestWorld::Options options;
        // The home screen's own first-run check stays out of the way: the fixture starts the
        // level and the lesson itself, then marks the lesson as not done.
        options.SeedPreferences = [](engine::MemoryPreferenceStore& store) {
            store.SetInt("DoTut01", 1);
        };
        // Captures the size by value, since the function is stored in the options and called after
        // this one has returned.
        options.BeforeBuild = [screen](engine::World& world) {
            world.SetHeadlessScreenSize(screen);
        };
        return options;
    }

    // The order matters. The preference says the lesson is done while the home screen runs its
    // first frame, the level is started next, and only then is the lesson marked as not done.
    // Clearing it earlier would let the home screen start the lesson by itself.
    void SetUp() override {
        m_World.Frame();
        StartLevel();
        ASSERT_NE(Manager().CurrentLevelData, nullptr);
        // The cells and slimes named in these tests belong to level 1, so anything else stops the
        // test here.
        ASSERT_EQ(Manager().CurrentLevelData->Level, 1);
        m_World.Root()->PlayerData->SetDoTut01(0);
        ASSERT_NE(m_World.Root()->TutorialController, nullptr);
    }

    // Also used by the leaving test to enter a level a second time. The frame after the start lets
    // the new level run once before it is looked at.
    void StartLevel() {
        m_World.StartLevel();
        m_World.Frame();
    }

    [[nodiscard]] GameManager& Manager() { return *m_World.LevelManager(); }
    [[nodiscard]] MapManager& Map() { return *Manager().MapManager; }
    [[nodiscard]] engine::World& World() { return m_World.World(); }
    [[nodiscard]] TutorialController& Controller() { return *m_World.Root()->TutorialController; }
    [[nodiscard]] static pfb_TutorialPanel& Panel() {
        return *UIManager::Existing()->pfb_TutorialPanel;
    }
    [[nodiscard]] CreatorWellController& Well() { return *Map().CreatorWellController; }
    [[nodiscard]] static bool GamePlayInteractable() {
        return UIManager::Existing()->pfb_GamePlay->CanvasComponent->Interactable;
    }
    [[nodiscard]] bool BoardBlocked() { return Manager().BlockRaycaster->ActiveSelf(); }
    // Reads the preference store and not the player data object, so it shows what was really
    // written. The default of -100 keeps a missing entry apart from a stored 0.
    [[nodiscard]] int StoredDoTut01() { return m_World.Preferences().GetInt("DoTut01", -100); }

    [[nodiscard]] GridController& Cell(int x, int z) { return *m_World.Cell(x, z); }
    // Null for a cell without a slime, which several tests rely on to show that nothing was
    // placed.
    [[nodiscard]] static BaseMonsterController* MonsterOn(const GridController& cell) {
        return TestWorld::MonsterOn(cell);
    }

    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& worldPoint) {
        return m_World.ScreenOf(worldPoint);
    }
    [[nodiscard]] glm::vec2 ScreenOf(GridController& cell) {
        return ScreenOf(cell.GetGameObject().transform.GetPosition());
    }
    [[nodiscard]] glm::vec2 WellOnScreen() {
        return ScreenOf(Well().GetGameObject().transform.GetPosition());
    }
    // Doubles as the place to tap when a test presses the frame's button. It is read when called,
    // so the frame must already have been placed.
    [[nodiscard]] static glm::vec2 FrameCentre() {
        return Panel().rectangleFocus->GetScreenPosition();
    }
    // What the world's drawing puts on the screen for an object and the active objects under it:
    // the box around all their triangles, screen pixels.
    [[nodiscard]] engine::ui::Rect DrawnRect(const engine::GameObject& object) {
        // Uses the main camera and the current screen size, so the result is in the same pixels as
        // the interface rectangles and can be compared with them.
        const engine::WorldView view(*m_World.Root()->CAM_Main, World().ScreenSize());
        engine::DrawList list;
        // A lambda cannot name itself, so it is handed in as its own first argument in order to
        // recurse. An inactive child is skipped with everything under it; the object passed in at
        // the top is drawn without that check.
        const auto submit = [&](const auto& self, const engine::GameObject& at) -> void {
            for (engine::Renderable* renderable : at.GetComponents<engine::Renderable>()) {
                renderable->Submit(view, list);
            }
            for (const engine::GameObject* child : at.GetChildren()) {
                if (child->ActiveSelf()) {
                    self(self, *child);
                }
            }
        };
        submit(submit, object);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. After a failure the box below stays inside out.
        EXPECT_FALSE(list.Vertices().empty()) << object.GetName() << " draws nothing";
        // Starts inside out, with the smallest corner at 1e9 and the largest at -1e9, so the first
        // vertex replaces both and no made-up point such as the origin gets into the box.
        engine::ui::Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const engine::Vertex& vertex : list.Vertices()) {
            box.Min = glm::min(box.Min, vertex.Position);
            box.Max = glm::max(box.Max, vertex.Position);
        }
        return box;
    }
    // The middle of the well's picture as it is drawn.
    [[nodiscard]] glm::vec2 WellPictureCentre() {
        // The object's own position need not be the middle of its picture, so the frame is
        // compared with the drawn box and not with WellOnScreen.
        return DrawnRect(Well().GetGameObject()).Center();
    }
    // For interface parts only: the component's object must have a RectTransform, as the pointer
    // is used unchecked. Objects in the world go through DrawnRect.
    [[nodiscard]] static engine::ui::Rect ScreenRectOf(const engine::Component& part) {
        return part.GetGameObject().GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    }
    [[nodiscard]] static engine::ui::Rect GuideZoneRect() {
        return Panel().GuideTxtZone->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    }
    [[nodiscard]] static engine::ui::Rect GoalsRect() {
        return ScreenRectOf(*UIManager::Existing()->pfb_GamePlay->UITargetWinZone);
    }
    // The line the guide text box shows; empty while the box is hidden.
    [[nodiscard]] static std::string GuideLine() {
        // Asks for ActiveInHierarchy, so the line also counts as hidden when a parent of the box
        // is switched off, even if the text is still set.
        return Panel().GuideTxtZone->ActiveInHierarchy() ? Panel().GuideTxt->GetText() : "";
    }

    void Push(engine::PointerPhase phase, glm::vec2 at) { World().GetInput().Push({phase, at, 0}); }
    // Two frames, one for the press and one for the release, so a click has been handled by the
    // time this returns.
    void Tap(glm::vec2 at) {
        Push(engine::PointerPhase::DOWN, at);
        m_World.Frame();
        Push(engine::PointerPhase::UP, at);
        m_World.Frame();
    }
    // Down, a few moves a couple of frames apart, up; returns after the frame of the release.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Push(engine::PointerPhase::DOWN, from);
        m_World.Frame();
        constexpr int Moves = 8;
        for (int step = 1; step <= Moves; ++step) {
            // Runs from 1/8 to 8/8, so the last move already lies on the target two frames before
            // the release. What is under the pointer is then settled when the drop happens.
            const float t = static_cast<float>(step) / static_cast<float>(Moves);
            Push(engine::PointerPhase::MOVE, from + (to - from) * t);
            m_World.Frame();
            m_World.Frame();
        }
        Push(engine::PointerPhase::UP, to);
        m_World.Frame();
    }

    // Step 1 to the start of the merge lesson: the frame pressed, then the lesson's delay.
    void PlayToMergeLesson() {
        // The frame after Play lets the panel place its frame before its centre is read. The wait
        // of 1.2 seconds is longer than the one second between the press and the hand.
        Controller().Play(1);
        m_World.Frame();
        Tap(FrameCentre());
        m_World.Advance(1.2f);
    }
    // On to the second well step: the merge made and its delay waited out.
    void PlayToSecondWellStep() {
        PlayToMergeLesson();
        // Drags the first slime onto the second; the wait of one second covers the 0.8 between the
        // merge and the next frame.
        Drag(ScreenOf(Cell(3, 1)), ScreenOf(Cell(7, 6)));
        m_World.Advance(1.0f);
    }
    // On to the last step: the second well step's frame pressed.
    void PlayToLastStep() {
        PlayToSecondWellStep();
        // This is the second press of the frame, which opens the information layout and leaves the
        // lesson waiting for a tap.
        Tap(FrameCentre());
        m_World.Frame();
    }

    TestWorld m_World;
};

class TutorialTest : public TutorialLessonFixture {};

TEST_F(TutorialTest, FirstStepFramesTheWellOverADarkenedScreen) {
    Controller().Play(1);
    m_World.Frame();

    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Panel().LayoutForcus->ActiveSelf());
    EXPECT_FALSE(Panel().LayoutMoveHand->ActiveSelf());
    EXPECT_TRUE(Panel().panel->ActiveInHierarchy()) << "the backdrop darkens the screen";
    EXPECT_EQ(Panel().rectangleFocus->SizeDelta, glm::vec2(250.0f, 250.0f));
    // Allows a little more than the shift of up to 0.71 pixels that lining the frame up with whole
    // pixels can cause.
    EXPECT_LT(glm::distance(FrameCentre(), WellPictureCentre()), 1.5f)
        << "the frame sits on the well's picture";
    EXPECT_TRUE(BoardBlocked());
    EXPECT_TRUE(Well().isInteractable) << "only the second press shuts the well";
}

TEST_F(TutorialTest, TouchesOutsideTheFrameDoNothingUntilItIsPressed) {
    Controller().Play(1);
    m_World.Frame();

    // While the blocker is up, a ray from the camera through the board meets it first.
    const engine::Camera& camera = *engine::Camera::Main();
    // Checks the ray itself as well as the taps below, so a failure tells whether the blocker is
    // out of the way or the input is handled wrongly.
    const engine::Collider* hit = engine::Physics::Raycast(
        World(), camera.ScreenPointToRay(ScreenOf(Cell(4, 4)), World().ScreenSize()));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->GetGameObject(), Manager().BlockRaycaster);

    // The first two cells are where the lesson will place its slimes and the third is one it
    // leaves empty. All three lie outside the frame.
    for (const glm::vec2 at : {ScreenOf(Cell(3, 1)), ScreenOf(Cell(7, 6)), ScreenOf(Cell(5, 5))}) {
        Tap(at);
    }
    // Longer than the one second the lesson waits after a real press, so a tap wrongly taken as
    // one would have shown its effect by now.
    m_World.Advance(1.5f);
    EXPECT_EQ(MonsterOn(Cell(3, 1)), nullptr);
    EXPECT_EQ(MonsterOn(Cell(7, 6)), nullptr);
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Panel().LayoutForcus->ActiveSelf());

    Tap(FrameCentre());
    EXPECT_NE(MonsterOn(Cell(3, 1)), nullptr) << "the frame's button still works";
}

TEST_F(TutorialTest, PressingTheFramePlacesTwoSlimesAndLeavesTheBoardToThePlayer) {
    Controller().Play(1);
    m_World.Frame();
    // Read before the lesson's press, so the check further down also shows that placing the two
    // slimes does not use up a summon.
    const int summons = Well().GetCurrentCreateNumber();

    Tap(FrameCentre());
    // Still within the one second before the hand appears, so the overlay must be hidden and the
    // board free at this point.
    m_World.Advance(0.8f);

    // The same cells the other tests write as (3, 1) and (7, 6).
    for (const GridPosition& position : {Tutorial_01::Pos01, Tutorial_01::Pos02}) {
        SCOPED_TRACE("cell " + std::to_string(position.PosX()) + ", " +
                     std::to_string(position.PosZ()));
        const BaseMonsterController* slime = MonsterOn(Cell(position.PosX(), position.PosZ()));
        ASSERT_NE(slime, nullptr);
        EXPECT_EQ(slime->CurrentStat.MONSTER_TYPE, ::MONSTER_TYPE::SLIME);
        EXPECT_EQ(slime->CurrentStat.Level, 1);
    }
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_FALSE(BoardBlocked());
    EXPECT_FALSE(Well().isInteractable);
    EXPECT_FALSE(GamePlayInteractable());

    // The well under the hidden frame is shut: another tap there summons nothing.
    Tap(WellOnScreen());
    m_World.Advance(0.1f);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), summons);
    // Counts over the whole board, since a summoned slime could stand on any free cell and not
    // just on the two already checked.
    int monsters = 0;
    for (const GridController* cell : Map().ListGridController) {
        monsters += MonsterOn(*cell) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(monsters, 2);
    EXPECT_EQ(StoredDoTut01(), 0);
}

TEST_F(TutorialTest, MergeLessonShowsTheHandOneRealSecondAfterThePress) {
    Controller().Play(1);
    m_World.Frame();
    Tap(FrameCentre());
    // The lesson's delays are real time: a slowed game clock does not hold them back.
    World().GetTime().TimeScale = 0.25f;

    // The two waits bracket the delay: hidden after 0.9 seconds, shown after 1.05. At a quarter of
    // the speed the game clock has moved only about 0.26 seconds by then, so a delay on that clock
    // would fail.
    m_World.Advance(0.9f);
    EXPECT_FALSE(Panel().IsShown());
    m_World.Advance(0.15f);
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Panel().LayoutMoveHand->ActiveSelf());
    EXPECT_FALSE(Panel().LayoutForcus->ActiveSelf());
    EXPECT_TRUE(Panel().GuideTxtZone->ActiveInHierarchy());
    EXPECT_EQ(Panel().GuideTxt->GetText(), "Drag a slime onto its twin");
    EXPECT_FALSE(BoardBlocked());
}

TEST_F(TutorialTest, HandMovesFromTheFirstSlimeToTheSecondThenPausesAndRepeats) {
    Controller().Play(1);
    m_World.Frame();
    Tap(FrameCentre());
    // Steps frame by frame so that time zero for the table below is the frame on which the hand
    // appears. The limit on RealTime ends the loop if it never does, and the ASSERT then reports
    // it.
    while (!Panel().IsShown() && World().GetTime().RealTime < 5.0) {
        m_World.Frame();
    }
    ASSERT_TRUE(Panel().IsShown());
    World().GetTime().TimeScale = 0.5f;  // the hand keeps real time too

    const float scale = engine::ui::Canvas::Of(Panel().GetGameObject())->ScaleFactor();
    // The hand is drawn one width to the right of the slime it shows, at both ends of the way, so
    // the same shift goes into both points.
    const glm::vec2 shift{Panel().HandTut->SizeDelta.x * scale, 0.0f};
    const glm::vec2 from = ScreenOf(*MonsterOn(Cell(3, 1))->CurrentGridController) + shift;
    const glm::vec2 to = ScreenOf(*MonsterOn(Cell(7, 6))->CurrentGridController) + shift;
    // Two frames of motion either way.
    const float tolerance = glm::distance(from, to) * 2.0f * TestWorld::FrameSeconds / 1.4f + 1.0f;

    struct Case {
        const char* Name;
        float At;        // real seconds since the hand appeared
        float Progress;  // share of the way from the first slime to the second
    };
    // One run is 1.4 seconds of movement and 0.5 of pause, 1.9 in all. At 1.75 the hand is
    // therefore still at the second slime, and at 2.25 it is 0.35 / 1.4 = a quarter along its
    // second run.
    const Case cases[] = {
        {"at the first slime", 0.0f, 0.0f},
        {"a quarter of the way", 0.35f, 0.25f},
        {"half way, moving evenly", 0.7f, 0.5f},
        {"at the second slime", 1.4f, 1.0f},
        {"still there during the pause", 1.75f, 1.0f},
        {"back at the start of the next run", 1.9f + 0.35f, 0.25f},
        {"half way again", 1.9f + 0.7f, 0.5f},
    };
    float now = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Advance takes a length of time and not a moment, so the difference is passed and the
        // rows must stay in order of time.
        m_World.Advance(c.At - now);
        now = c.At;
        const glm::vec2 expected = from + (to - from) * c.Progress;
        EXPECT_LT(glm::distance(Panel().HandTut->GetScreenPosition(), expected), tolerance);
    }
}

TEST_F(TutorialTest, TouchingASlimeHidesTheOverlayAndAMissedDropChangesNothingElse) {
    PlayToMergeLesson();
    ASSERT_TRUE(Panel().IsShown());
    BaseMonsterController* first = MonsterOn(Cell(3, 1));
    BaseMonsterController* second = MonsterOn(Cell(7, 6));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // The drag is written out here because the overlay has to be checked between the press and the
    // first move, which Drag does not allow.
    Push(engine::PointerPhase::DOWN, ScreenOf(Cell(3, 1)));
    m_World.Frame();
    EXPECT_FALSE(Panel().IsShown()) << "the touch itself hides the overlay";
    Push(engine::PointerPhase::MOVE, ScreenOf(Cell(5, 5)));
    m_World.Frame();
    m_World.Frame();
    Push(engine::PointerPhase::UP, ScreenOf(Cell(5, 5)));
    m_World.Frame();
    // Long enough for the slime to go back, but short of the three seconds after which the hand
    // returns, so the overlay must still be hidden below.
    m_World.Advance(1.5f);

    // Compares the pointer, so the very slime that was picked up must be back and not a new one of
    // the same kind.
    EXPECT_EQ(MonsterOn(Cell(3, 1)), first) << "dropped on an empty cell, it goes back";
    EXPECT_EQ(MonsterOn(Cell(7, 6)), second);
    EXPECT_EQ(first->CurrentStat.Level, 1);
    EXPECT_EQ(second->CurrentStat.Level, 1);
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_FALSE(BoardBlocked());
    EXPECT_FALSE(Well().isInteractable);
    EXPECT_EQ(StoredDoTut01(), 0);

    // The lesson still listens: the right move now advances it.
    Drag(ScreenOf(Cell(3, 1)), ScreenOf(Cell(7, 6)));
    ASSERT_NE(MonsterOn(Cell(7, 6)), nullptr);
    EXPECT_EQ(MonsterOn(Cell(7, 6))->CurrentStat.Level, 2);
    // Hidden 0.75 seconds after the drop and shown after 0.85, which brackets the 0.8 seconds
    // between the merge and the next step.
    m_World.Advance(0.75f);
    EXPECT_FALSE(Panel().IsShown());
    m_World.Advance(0.1f);
    EXPECT_TRUE(Panel().IsShown());
}

TEST_F(TutorialTest, EveryStepSaysWhatToDoOnALineThatFitsItsBox) {
    struct Step {
        const char* Name;
        std::function<void()> Reach;  // from the step before
        const char* Line;
    };
    // The rows are one continuous play of the lesson. Each starts from the state the row before
    // left behind, so they cannot be reordered or run alone.
    const Step steps[] = {
        {"the first well step",
         [this] {
             Controller().Play(1);
             m_World.Frame();
         },
         "Tap the well to summon slimes"},
        {"the merge step",
         [this] {
             Tap(FrameCentre());
             m_World.Advance(1.2f);
         },
         "Drag a slime onto its twin"},
        {"the hand back after a miss",
         [this] {
             Drag(ScreenOf(Cell(3, 1)), ScreenOf(Cell(5, 5)));
             // The hand returns three seconds after a drop that did not merge; 3.2 puts the check
             // just behind that moment.
             m_World.Advance(3.2f);
         },
         "Drag a slime onto its twin"},
        {"the second well step",
         [this] {
             Drag(ScreenOf(Cell(3, 1)), ScreenOf(Cell(7, 6)));
             m_World.Advance(1.0f);
         },
         "Well done! Tap the well for more slimes"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Reach();
        // Stops the whole test when a step does not come up, since the later steps would then fail
        // for no reason of their own.
        ASSERT_TRUE(Panel().IsShown());
        EXPECT_EQ(GuideLine(), step.Line);
        const auto* box =
            Panel().GuideTxt->GetGameObject().GetComponent<engine::ui::RectTransform>();
        EXPECT_LE(Panel().GuideTxt->PreferredSize().x, box->SizeDelta.x) << "the line fits";
    }
}

// The lesson as it looks on one screen size.
struct ScreenCase {
    const char* Name;
    glm::ivec2 Size;
    // GoogleTest finds this by the type of its argument and prints the name; otherwise it would
    // show the raw bytes of the struct.
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.Name; }
};

// Runs the lesson fixture once for each screen size. GoogleTest sets the parameter before it
// constructs the fixture, so GetParam can already be used in the constructor, where the size is
// needed.
class TutorialScreenTest : public TutorialLessonFixture,
                           public ::testing::WithParamInterface<ScreenCase> {
protected:
    TutorialScreenTest() : TutorialLessonFixture(GetParam().Size) {}

    // The guide text box shows, and covers neither the goal row nor `keepClear`.
    void ExpectGuideClearOf(const engine::ui::Rect& keepClear, const char* what) {
        // A failed ASSERT in a helper leaves only the helper. The test that called it goes on with
        // its next line, but is still marked as failed.
        ASSERT_TRUE(Panel().GuideTxtZone->ActiveInHierarchy());
        const engine::ui::Rect guide = GuideZoneRect();
        // The goal row is measured at each call, as its place depends on the screen size.
        EXPECT_FALSE(Overlap(guide, GoalsRect()))
            << "guide " << Describe(guide) << ", goals " << Describe(GoalsRect());
        EXPECT_FALSE(Overlap(guide, keepClear))
            << "guide " << Describe(guide) << ", " << what << " " << Describe(keepClear);
        const glm::vec2 screen(World().ScreenSize());
        EXPECT_TRUE(guide.Min.x >= 0.0f && guide.Min.y >= 0.0f && guide.Max.x <= screen.x &&
                    guide.Max.y <= screen.y)
            << "guide " << Describe(guide) << " on the screen";
    }
};

TEST_P(TutorialScreenTest, FrameSitsOnTheWellAndTheGuideClearsTheGoalsAndWhatIsTaught) {
    // Makes sure the size asked for really reached the world; otherwise the three rows could pass
    // while all testing the same screen.
    ASSERT_EQ(World().ScreenSize(), GetParam().Size);
    Controller().Play(1);
    m_World.Frame();
    {
        SCOPED_TRACE("the first well step");
        EXPECT_LT(glm::distance(FrameCentre(), WellPictureCentre()), 1.5f);
        ExpectGuideClearOf(Panel().rectangleFocus->GetScreenRect(), "frame");
    }

    Tap(FrameCentre());
    // Waits out the one second before the hand, as PlayToMergeLesson does. The steps are written
    // out here because the first one has to be checked on the way.
    m_World.Advance(1.2f);
    {
        SCOPED_TRACE("the merge step");
        ASSERT_TRUE(Panel().LayoutMoveHand->ActiveSelf());
        for (const GridPosition& position : {Tutorial_01::Pos01, Tutorial_01::Pos02}) {
            GridController& cell = Cell(position.PosX(), position.PosZ());
            SCOPED_TRACE("cell " + std::to_string(position.PosX()) + ", " +
                         std::to_string(position.PosZ()));
            // The cell and the slime are checked separately, since the picture of a slime need not
            // stay inside the drawing of the cell it stands on.
            ExpectGuideClearOf(DrawnRect(cell.GetGameObject()), "cell");
            ASSERT_NE(MonsterOn(cell), nullptr);
            ExpectGuideClearOf(DrawnRect(MonsterOn(cell)->GetGameObject()), "slime");
        }
    }

    Drag(ScreenOf(Cell(3, 1)), ScreenOf(Cell(7, 6)));
    m_World.Advance(1.0f);
    {
        SCOPED_TRACE("the second well step");
        ASSERT_TRUE(Panel().LayoutForcus->ActiveSelf());
        // The frame is placed anew for this step, so its position is measured again and not taken
        // over from the first.
        EXPECT_LT(glm::distance(FrameCentre(), WellPictureCentre()), 1.5f);
        ExpectGuideClearOf(Panel().rectangleFocus->GetScreenRect(), "frame");
    }
}

INSTANTIATE_TEST_SUITE_P(PortraitPhones, TutorialScreenTest,
                         ::testing::Values(ScreenCase{"Desktop540x960", DesktopScreen},
                                           ScreenCase{"Narrow480x1040", NarrowScreen},
                                           ScreenCase{"Wide600x960", WideScreen}),
                         [](const ::testing::TestParamInfo<ScreenCase>& row) {
                             return std::string(row.param.Name);
                         });

// A first start as the game makes it: the home screen starts level 1 and the lesson on its first
// frame, before the screens have settled on the rule for the display's shape.
class TutorialFirstStartTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    static TestWorld::Options FirstStart(glm::ivec2 screen) {
        TestWorld::Options options;
        // Leaves the lesson open, so the home screen's own check starts the level and the lesson.
        // No test code calls StartLevel or Play here.
        options.TutorialDone = false;
        options.BeforeBuild = [screen](engine::World& world) {
            world.SetHeadlessScreenSize(screen);
        };
        return options;
    }

    TestWorld m_World{FirstStart(GetParam().Size)};
};

// Catches a frame placed from positions that are still about to change. The other fixture cannot
// show this, because it lets frames pass before it starts the lesson.
TEST_P(TutorialFirstStartTest, TheFirstFrameSitsOnTheWellUnderItsLine) {
    // The first frames of the run: the home screen's, the level's and the lesson's first.
    for (int frame = 0; frame < 3; ++frame) {
        m_World.Frame();
    }
    const pfb_TutorialPanel& panel = *UIManager::Existing()->pfb_TutorialPanel;
    ASSERT_TRUE(panel.IsShown()) << "the lesson started";
    const CreatorWellController& well = *m_World.LevelManager()->MapManager->CreatorWellController;
    // This fixture does not share the lesson helpers, so the well's own sprite is drawn into a
    // list here, without the objects under it.
    engine::DrawList list;
    well.GetGameObject().GetComponent<engine::SpriteRenderer>()->Submit(
        engine::WorldView(*m_World.Root()->CAM_Main, m_World.World().ScreenSize()), list);
    // Exactly one quad is expected. The check also protects the reads of vertices 0 and 2 on the
    // next line, two opposite corners whose midpoint is the middle of the picture.
    ASSERT_EQ(list.Vertices().size(), 4u);
    const glm::vec2 picture = (list.Vertices()[0].Position + list.Vertices()[2].Position) * 0.5f;
    EXPECT_LT(glm::distance(panel.rectangleFocus->GetScreenPosition(), picture), 1.5f);
    EXPECT_EQ(panel.GuideTxt->GetText(), "Tap the well to summon slimes");
    const engine::ui::Rect goals = UIManager::Existing()
                                       ->pfb_GamePlay->UITargetWinZone->GetGameObject()
                                       .GetComponent<engine::ui::RectTransform>()
                                       ->GetScreenRect();
    const engine::ui::Rect guide =
        panel.GuideTxtZone->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    EXPECT_FALSE(Overlap(guide, goals))
        << "guide " << Describe(guide) << ", goals " << Describe(goals);
}

INSTANTIATE_TEST_SUITE_P(PortraitPhones, TutorialFirstStartTest,
                         ::testing::Values(ScreenCase{"Desktop540x960", DesktopScreen},
                                           ScreenCase{"Narrow480x1040", NarrowScreen},
                                           ScreenCase{"Wide600x960", WideScreen}),
                         [](const ::testing::TestParamInfo<ScreenCase>& row) {
                             return std::string(row.param.Name);
                         });

TEST_F(TutorialTest, AfterADragThatDoesNotMergeTheHandComesBackThreeRealSecondsLater) {
    PlayToMergeLesson();
    // Real seconds: a slowed game clock does not hold the hint back.
    World().GetTime().TimeScale = 0.5f;
    // Cell (5, 5) is empty, so the slime goes back to (3, 1) and the same drag can be repeated.
    const auto releaseOnEmptyCell = [this] { Drag(ScreenOf(Cell(3, 1)), ScreenOf(Cell(5, 5))); };

    releaseOnEmptyCell();
    ASSERT_FALSE(Panel().IsShown());
    // Hidden after 2.9 seconds and shown after 3.05. At half speed the game clock has counted only
    // about 1.5 seconds by then, so a delay on that clock would fail.
    m_World.Advance(2.9f);
    EXPECT_FALSE(Panel().IsShown()) << "not before three seconds";
    m_World.Advance(0.15f);
    ASSERT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Panel().LayoutMoveHand->ActiveSelf());
    EXPECT_EQ(GuideLine(), "Drag a slime onto its twin");
    // Remembers one position and compares it half a second later, since a hand that is merely
    // visible could also be standing still.
    const glm::vec2 handAt = Panel().HandTut->GetScreenPosition();
    m_World.Advance(0.5f);
    EXPECT_GT(glm::distance(Panel().HandTut->GetScreenPosition(), handAt), 10.0f)
        << "the hand moves again";

    // A second miss, and a touch before its hint is due: the hint counts from the last release.
    releaseOnEmptyCell();
    // Two seconds after the first miss comes the second, and two more bring the total past four. A
    // hint left over from the first miss would have appeared at three, while the second one is due
    // a second later.
    m_World.Advance(2.0f);
    releaseOnEmptyCell();
    m_World.Advance(2.0f);
    EXPECT_FALSE(Panel().IsShown()) << "the first miss's hint was dropped by the new touch";
    m_World.Advance(1.05f);
    EXPECT_TRUE(Panel().IsShown());

    // The lesson still goes on as before.
    Drag(ScreenOf(Cell(3, 1)), ScreenOf(Cell(7, 6)));
    m_World.Advance(1.0f);
    EXPECT_TRUE(Panel().LayoutForcus->ActiveSelf());
    // After this wait more than three seconds have passed since the last touch of a slime, so a
    // hint still pending would have replaced the frame with the hand.
    m_World.Advance(3.0f);
    EXPECT_TRUE(Panel().LayoutForcus->ActiveSelf()) << "no late hint after the merge";
}

// Dragged and Still name the two cells by their part in the move, so one test body covers both
// directions.
struct MergeCase {
    const char* Name;
    GridPosition Dragged;
    GridPosition Still;
    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.Name; }
};

class TutorialMergeTest : public TutorialLessonFixture,
                          public ::testing::WithParamInterface<MergeCase> {};

TEST_P(TutorialMergeTest, MergeAdvancesToTheSecondWellFocusAfterEightTenths) {
    const MergeCase& c = GetParam();
    PlayToMergeLesson();
    // Both pointers are kept beyond the merge. That works because merged slimes go back to their
    // pools and are not destroyed, and it lets the end of the test look at them again.
    BaseMonsterController* dragged = MonsterOn(Cell(c.Dragged.PosX(), c.Dragged.PosZ()));
    BaseMonsterController* still = MonsterOn(Cell(c.Still.PosX(), c.Still.PosZ()));
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(still, nullptr);
    // The lesson puts this component on both slimes to hear when they are touched. Checking that
    // it is there now gives meaning to the check below that it is gone.
    EXPECT_NE(dragged->GetGameObject().GetComponent<EventController>(), nullptr);
    EXPECT_NE(still->GetGameObject().GetComponent<EventController>(), nullptr);

    Drag(ScreenOf(Cell(c.Dragged.PosX(), c.Dragged.PosZ())),
         ScreenOf(Cell(c.Still.PosX(), c.Still.PosZ())));
    // The merged slime stands on the cell of the one that was not moved, one level higher: 1 and 1
    // give 2.
    const BaseMonsterController* merged = MonsterOn(Cell(c.Still.PosX(), c.Still.PosZ()));
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->CurrentStat.Level, 2);

    // 0.75 and then 0.85 seconds after the drop, on either side of the delay of eight tenths in
    // the test's name.
    m_World.Advance(0.75f);
    EXPECT_FALSE(Panel().IsShown());
    m_World.Advance(0.1f);
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Panel().LayoutForcus->ActiveSelf());
    EXPECT_FALSE(Panel().LayoutMoveHand->ActiveSelf());
    EXPECT_LT(glm::distance(FrameCentre(), WellPictureCentre()), 1.5f);
    EXPECT_EQ(Panel().rectangleFocus->SizeDelta, glm::vec2(250.0f, 250.0f));
    EXPECT_TRUE(BoardBlocked());
    // The lesson's touch components leave with it, also from the copies back in their pools.
    EXPECT_EQ(dragged->GetGameObject().GetComponent<EventController>(), nullptr);
    EXPECT_EQ(still->GetGameObject().GetComponent<EventController>(), nullptr);
    EXPECT_EQ(StoredDoTut01(), 0) << "only the second press finishes the lesson";
}

// The player may drag either slime onto the other, and the lesson has to go on in both cases.
INSTANTIATE_TEST_SUITE_P(
    EitherSlime, TutorialMergeTest,
    ::testing::Values(MergeCase{"FirstOntoSecond", Tutorial_01::Pos01, Tutorial_01::Pos02},
                      MergeCase{"SecondOntoFirst", Tutorial_01::Pos02, Tutorial_01::Pos01}),
    [](const ::testing::TestParamInfo<MergeCase>& row) { return std::string(row.param.Name); });

TEST_F(TutorialTest, SecondPressRingsTheBinAndTheComboMeterEachUnderItsLine) {
    PlayToSecondWellStep();
    ASSERT_TRUE(Panel().IsShown());
    Tap(FrameCentre());
    m_World.Frame();

    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Panel().LayoutInfo->ActiveSelf());
    EXPECT_FALSE(Panel().LayoutForcus->ActiveSelf());
    EXPECT_FALSE(Panel().LayoutMoveHand->ActiveSelf());
    EXPECT_EQ(GuideLine(), "") << "the callouts speak instead";
    EXPECT_TRUE(BoardBlocked());
    EXPECT_FALSE(Well().isInteractable);
    EXPECT_EQ(StoredDoTut01(), 0) << "the lesson is not over yet";
    // (5, 1) is one of the eight cells filled at the end of the lesson, so an empty cell here
    // shows that the filling has not started.
    EXPECT_EQ(MonsterOn(Cell(5, 1)), nullptr) << "the eight slimes come when it closes";

    struct Case {
        const char* Name;
        std::size_t Callout;
        engine::ui::Rect Target;
        const char* Line;
    };
    // The targets are measured in two ways: the bin is an object in the world, so its drawn
    // triangles are boxed, while the meter is part of the interface and has a rectangle of its
    // own.
    const Case cases[] = {
        {"the bin", 0, DrawnRect(Map().BinController->GetGameObject()),
         "Stuck? Drop a slime in the bin:\nevery third gives a summon back."},
        {"the combo meter", 1, ScreenRectOf(*UIManager::Existing()->pfb_GamePlay->UIComboZone),
         "Chain merges fill the combo meter\nfor a special slime."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const pfb_TutorialPanel::Callout& callout = Panel().InfoCallouts[c.Callout];
        EXPECT_EQ(callout.Txt->GetText(), c.Line);
        const engine::ui::Rect ring = callout.Ring->GetScreenRect();
        // The ring has to reach at least as far as the target on all four sides; touching edges
        // are accepted.
        EXPECT_TRUE(ring.Min.x <= c.Target.Min.x && ring.Min.y <= c.Target.Min.y &&
                    ring.Max.x >= c.Target.Max.x && ring.Max.y >= c.Target.Max.y)
            << "ring " << Describe(ring) << " around " << Describe(c.Target);
        const engine::ui::Rect box = ScreenRectOf(*callout.Zone);
        EXPECT_LE(box.Max.y, ring.Min.y) << "the line stands above its ring";
        EXPECT_FALSE(Overlap(box, c.Target));
        EXPECT_LE(
            callout.Txt->PreferredSize().x,
            callout.Txt->GetGameObject().GetComponent<engine::ui::RectTransform>()->SizeDelta.x)
            << "the line fits its box";
    }
    // Each box was checked against its own target above; this makes sure the two lines do not
    // cover each other.
    EXPECT_FALSE(Overlap(ScreenRectOf(*Panel().InfoCallouts[0].Zone),
                         ScreenRectOf(*Panel().InfoCallouts[1].Zone)));
}

TEST_F(TutorialTest, TheLastStepWaitsForItsTapWithoutDrawingFromTheGenerator) {
    PlayToLastStep();
    ASSERT_TRUE(Panel().LayoutInfo->ActiveSelf());
    // The lesson's end draws the eight slimes' cells from the one generator as it always has:
    // nothing may draw from it while the last step waits, or every later summon would move.
    engine::Random before = engine::Rng();
    m_World.Advance(5.0f);
    engine::Random after = engine::Rng();
    EXPECT_EQ(before.NextU64(), after.NextU64());
    EXPECT_TRUE(Panel().LayoutInfo->ActiveSelf()) << "only a tap closes it";
    EXPECT_EQ(StoredDoTut01(), 0);
}

TEST_F(TutorialTest, ATapAnywhereOnTheLastStepStoresTheLessonAsDoneAndPlacesEightSlimes) {
    PlayToLastStep();
    ASSERT_TRUE(Panel().LayoutInfo->ActiveSelf());
    const int summons = Well().GetCurrentCreateNumber();

    // Over the board, away from the bin, the meter and both lines.
    Tap(ScreenOf(Cell(4, 5)));
    // The store and the player data are both checked, because a value changed only in memory would
    // be lost at the next start.
    EXPECT_EQ(StoredDoTut01(), 1);
    EXPECT_EQ(m_World.Root()->PlayerData->GetDoTut01(), 1);
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_FALSE(BoardBlocked());
    EXPECT_TRUE(Well().isInteractable);

    struct Placed {
        int X;
        int Z;
        ::MONSTER_TYPE Type;
    };
    // The types and cells are fixed: two of SLIME_TYPE3, two of SLIME_TYPE2 and four of
    // SLIME_TYPE4, which makes eight. All are at level 1.
    const Placed placed[] = {
        {5, 1, ::MONSTER_TYPE::SLIME_TYPE3}, {2, 4, ::MONSTER_TYPE::SLIME_TYPE3},
        {7, 3, ::MONSTER_TYPE::SLIME_TYPE2}, {8, 3, ::MONSTER_TYPE::SLIME_TYPE2},
        {5, 4, ::MONSTER_TYPE::SLIME_TYPE4}, {6, 4, ::MONSTER_TYPE::SLIME_TYPE4},
        {2, 6, ::MONSTER_TYPE::SLIME_TYPE4}, {5, 8, ::MONSTER_TYPE::SLIME_TYPE4},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE("cell " + std::to_string(p.X) + ", " + std::to_string(p.Z));
        const BaseMonsterController* slime = MonsterOn(Cell(p.X, p.Z));
        ASSERT_NE(slime, nullptr);
        EXPECT_EQ(slime->CurrentStat.MONSTER_TYPE, p.Type);
        EXPECT_EQ(slime->CurrentStat.Level, 1);
    }

    // The level goes on as any other: the well summons again.
    m_World.Advance(1.0f);
    Tap(WellOnScreen());
    m_World.Advance(0.5f);
    // The number counts down as the well is used, so a smaller value than before the lesson ended
    // shows that the tap on the well was accepted.
    EXPECT_LT(Well().GetCurrentCreateNumber(), summons);
}

TEST_F(TutorialTest, OnlyTheFirstLessonCanBePlayed) {
    // Takes the numbers on both sides of the valid 1, and a negative one. They can share one world
    // because a refused lesson must change nothing.
    for (const int index : {0, 2, 3, -1}) {
        SCOPED_TRACE("lesson " + std::to_string(index));
        Controller().Play(index);
        // Longer than the one second the real lesson waits before showing its hand, so a step
        // started late would be seen too.
        m_World.Advance(1.5f);
        EXPECT_FALSE(Panel().IsShown());
        EXPECT_FALSE(BoardBlocked());
        EXPECT_TRUE(Well().isInteractable);
        EXPECT_EQ(MonsterOn(Cell(3, 1)), nullptr);
    }
}

TEST_F(TutorialTest, ASlimeThrownIntoTheBinComesBackAndTheLessonGoesOn) {
    PlayToMergeLesson();
    const glm::vec2 bin = ScreenOf(Map().BinController->GetGameObject().transform.GetPosition());
    // The bin takes the slime away, and with only one left the merge could not be made. The lesson
    // therefore has to supply another.
    Drag(ScreenOf(Cell(3, 1)), bin);
    m_World.Advance(0.5f);

    const BaseMonsterController* again = MonsterOn(Cell(3, 1));
    ASSERT_NE(again, nullptr) << "a fresh slime takes the thrown one's cell";
    EXPECT_EQ(again->CurrentStat.MONSTER_TYPE, ::MONSTER_TYPE::SLIME);
    EXPECT_EQ(again->CurrentStat.Level, 1);
    // Together with the half second above this is 1.7 seconds after the drop, so the hand is back
    // sooner than the three seconds that follow a plain miss.
    m_World.Advance(1.2f);
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Panel().LayoutMoveHand->ActiveSelf()) << "the hand shows the move again";

    // The new slime must work like the first one: it can be dragged, it merges, and the lesson
    // hears of it.
    Drag(ScreenOf(Cell(3, 1)), ScreenOf(Cell(7, 6)));
    m_World.Advance(1.0f);
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Panel().LayoutForcus->ActiveSelf());
}

// One moment at which the level is left, so that the clean-up is tested with different parts of
// the lesson still pending.
struct LeaveCase {
    const char* Name;
    // Real seconds after the first press at which the level is given up.
    float After;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.Name; }
};

class TutorialLeaveTest : public TutorialLessonFixture,
                          public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TutorialLeaveTest, LeavingTheLevelEndsTheLessonAndLeavesNothingBehind) {
    Controller().Play(1);
    m_World.Frame();
    Tap(FrameCentre());
    // Taken straight after the press, when the two slimes already stand on their cells. They are
    // used again after the level has ended, when the cells no longer lead to them.
    BaseMonsterController* first = MonsterOn(Cell(3, 1));
    BaseMonsterController* second = MonsterOn(Cell(7, 6));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    m_World.Advance(GetParam().After);

    // Ends the level as lost while the lesson is in the middle of a step. The two frames after it
    // give the lesson time to clean up.
    Manager().ResultManager->SetEndGame(::END_STATE::LOSE);
    m_World.Frame();
    m_World.Frame();
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_FALSE(BoardBlocked());
    EXPECT_TRUE(Well().isInteractable) << "later levels need the well";
    // Slimes are used again from their pools, so a touch component left on one would turn up in a
    // later level.
    EXPECT_EQ(first->GetGameObject().GetComponent<EventController>(), nullptr);
    EXPECT_EQ(second->GetGameObject().GetComponent<EventController>(), nullptr);

    // The next level is an ordinary one, and the lesson is still to be done.
    StartLevel();
    // Longer than the one second before the hand and the 0.8 after a merge, so a delay that
    // outlived the first level would bring the overlay up here.
    m_World.Advance(2.0f);
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_TRUE(Well().isInteractable);
    // Giving up must not count as finishing, so the stored value is still the 0 written in SetUp.
    EXPECT_EQ(StoredDoTut01(), 0);
}

// The hand appears one second after the press. Leaving at 0.5 seconds cuts that wait short, and
// leaving at 1.5 happens with the hand moving and the lesson waiting for the merge.
INSTANTIATE_TEST_SUITE_P(AnyTime, TutorialLeaveTest,
                         ::testing::Values(LeaveCase{"BeforeTheHandShows", 0.5f},
                                           LeaveCase{"DuringTheMerge", 1.5f}),
                         [](const ::testing::TestParamInfo<LeaveCase>& row) {
                             return std::string(row.param.Name);
                         });

}  // namespace
