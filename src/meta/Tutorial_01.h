#pragma once

#include <glm/vec2.hpp>

#include "flow/level/GridPosition.h"

class TutorialController;

// The first lesson, played on level 1 right after the home screen starts it: tap the summoning
// well, drag one slime onto its twin, tap the well again, then meet the bin and the combo meter.
// Six steps, each armed by the previous one through the panel's button, a touch on a lesson slime
// or a real-time delay; there is no way back. Every step says what to do in the guide text box,
// which sits under the goal row, clear of it and of the board.
//
// Step 1, Init: the overlay frames the well (WellText) and the board is blocked; its button runs
// OnClick01.
// Step 2, OnClick01: two level-1 slimes on Pos01 and Pos02, the overlay steps aside, and one
// second later the merge lesson begins (DoMergeLesson).
// Step 3, DoMergeLesson: the hand moves from the slime on Pos01 to the one on Pos02 under
// MergeText. Each lesson slime gets a touch-event component: touching it hides the overlay, and
// 0.3 s after it is released the other slime's cell is checked for a level-2 slime (the merge
// lands on the cell of the slime that stayed still). A hit removes both components and runs
// DoStep02 0.5 s later; a miss leaves the lesson listening, and ReHintDelay after the release,
// unless the player has touched a lesson slime again meanwhile, the hand shows the move again.
// Step 4, DoStep02: the well framed again (WellAgainText); the button runs OnClick02.
// Step 5, OnClick02: the bin and the combo meter, each ringed with its line above it (BinText,
// ComboText); a tap anywhere runs OnClick03.
// Step 6, OnClick03: the lesson is stored as done (DoTut01 = 1), the well and the board work
// again and eight more slimes are placed. The level goes on as any other.
//
// All delays are real time. The lesson's state lives in the callbacks it hands out and in the
// components it adds; Tutorial_01 keeps none.
//
// A level that ends before step 6 (the player went home) ends the lesson: the overlay hides, the
// well and the board work again and the lesson's components are removed, so nothing of it
// follows the player into later levels. DoTut01 is left as it was, so the next run starts the
// lesson again.
class Tutorial_01 final {
public:
    Tutorial_01() = delete;

    // The two cells of the merge lesson (column, row).
    inline static const GridPosition Pos01{3, 1};
    inline static const GridPosition Pos02{7, 6};
    // What each step says.
    static constexpr const char* WellText = "Tap the well to summon slimes";
    static constexpr const char* MergeText = "Drag a slime onto its twin";
    static constexpr const char* WellAgainText = "Well done! Tap the well for more slimes";
    static constexpr const char* BinText =
        "Stuck? Drop a slime in the bin:\nevery third gives a summon back.";
    static constexpr const char* ComboText =
        "Chain merges fill the combo meter\nfor a special slime.";
    // The frame around the well, reference pixels.
    static constexpr glm::vec2 WellFocusSize{250.0f, 250.0f};
    // Real seconds from the first press to the merge lesson, from a release to its check, and
    // from a successful check to the second well focus.
    static constexpr float MergeLessonDelay = 1.0f;
    static constexpr float MergeCheckDelay = 0.3f;
    static constexpr float AfterMergeDelay = 0.5f;
    // Real seconds from the release of a drag that did not merge to the hand showing the move
    // again.
    static constexpr float ReHintDelay = 3.0f;

    static void Init();
    static void OnClick01();
    static void DoMergeLesson();
    static void DoStep02();
    static void OnClick02();
    static void OnClick03();

    // Frames the summoning well with the backdrop on: the middle of its picture as the main
    // camera shows it, WellFocusSize. Nothing without the well, the camera or the panel.
    static void FocusWell();
};
