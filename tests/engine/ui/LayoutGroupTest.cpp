/*
 * Checks where layout groups put their children and when they place them again. Tests put children
 * in the fixture's container, let the group run through SetLayoutNow() or a Frame(), and compare
 * the resulting corners with positions worked out by hand. CountingRow stands in for a real group
 * where the number of placings matters more than the positions. The last test covers a group
 * inside another group, where the outer one must be finished before the inner one is placed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"

namespace {

using engine::ui::GridLayoutGroup;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::LayoutAlignment;
using engine::ui::RectTransform;

class LayoutGroupTest : public uitest::InterfaceTest {
protected:
    // A 500 x 300 container at (100, 100) of the screen.
    engine::GameObject& container =
        MakeRect(MakeScreen("screen"), "container", {100, 100}, {500, 300});

    // Children are created in the order of the sizes, which is also the order a group places them
    // in. They all start at the container's top-left corner, so any other position was given by
    // the group. The pointers are borrowed from the objects and die with them.
    std::vector<RectTransform*> AddChildren(const std::vector<glm::vec2>& sizes) {
        std::vector<RectTransform*> children;
        for (glm::vec2 size : sizes) {
            children.push_back(
                MakeRect(container, "child", {0, 0}, size).GetComponent<RectTransform>());
        }
        return children;
    }

    // Top-left corners relative to the container's top-left.
    std::vector<glm::vec2> Corners(const std::vector<RectTransform*>& children) {
        // Subtracting the container's own corner keeps its offset of (100, 100) out of the
        // expected values.
        const glm::vec2 origin = RectTransform::PlacementOf(container).Layout.Min;
        std::vector<glm::vec2> corners;
        for (const RectTransform* child : children) {
            corners.push_back(child->GetRect().Min - origin);
        }
        return corners;
    }
};

TEST_F(LayoutGroupTest, HorizontalGroupPlacesChildrenSideBySide) {
    struct Case {
        const char* Name;
        LayoutAlignment Alignment;
        std::vector<glm::vec2> Expected;
    };
    // Children 100 x 50, 60 x 100 and 40 x 20, spacing 10, padding 20 left / 30 right / 5 top /
    // 15 bottom: the row is 220 wide in a padded area of 450 x 280.
    const Case cases[] = {
        {"upper left", LayoutAlignment::UPPER_LEFT, {{20, 5}, {130, 5}, {200, 5}}},
        {"middle centre", LayoutAlignment::MIDDLE_CENTER, {{135, 120}, {245, 95}, {315, 135}}},
        {"lower right", LayoutAlignment::LOWER_RIGHT, {{250, 235}, {360, 185}, {430, 265}}},
    };
    auto& group = container.AddComponent<HorizontalLayoutGroup>();
    group.Spacing = 10.0f;
    group.Padding = {20.0f, 30.0f, 5.0f, 15.0f};
    const std::vector<RectTransform*> children = AddChildren({{100, 50}, {60, 100}, {40, 20}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Nothing but the alignment changes between rows, so the group must treat a changed
        // setting as a reason to place its children again.
        group.ChildAlignment = c.Alignment;
        Frame();
        // Middle centre, for example: the row starts at 20 + (450 - 220) / 2 = 135, and the next
        // child follows at 135 + 100 + 10 = 245. Heights are centred child by child: 5 + (280 -
        // 50) / 2 = 120 for the first, 5 + (280 - 100) / 2 = 95 for the second.
        EXPECT_EQ(Corners(children), c.Expected);
        EXPECT_EQ(children[1]->GetRect().Size(), glm::vec2(60, 100));  // sizes kept
    }
}

TEST_F(LayoutGroupTest, HorizontalGroupSkipsInactiveChildren) {
    auto& group = container.AddComponent<HorizontalLayoutGroup>();
    const std::vector<RectTransform*> children = AddChildren({{100, 50}, {100, 50}, {100, 50}});
    children[1]->GetGameObject().SetActive(false);
    group.SetLayoutNow();
    // The hidden child leaves no gap: the third one starts at 100, right after the first, as the
    // default spacing is 0.
    EXPECT_EQ(Corners({children[0], children[2]}), (std::vector<glm::vec2>{{0, 0}, {100, 0}}));
}

TEST_F(LayoutGroupTest, GridWithFixedRowCountFillsRowByRow) {
    // Three columns of two rows: the map maker's board of 3 x 2 cells, x fastest.
    auto& grid = container.AddComponent<GridLayoutGroup>();
    grid.CellSize = {100, 80};
    grid.Spacing = {10, 5};
    grid.Constraint = GridLayoutGroup::ConstraintType::FIXED_ROW_COUNT;
    grid.ConstraintCount = 2;
    const std::vector<RectTransform*> cells = AddChildren(std::vector<glm::vec2>(6, {1, 1}));
    grid.SetLayoutNow();
    // Six cells in two rows make three columns. A step across is 100 + 10 = 110 and a step down is
    // 80 + 5 = 85.
    EXPECT_EQ(Corners(cells),
              (std::vector<glm::vec2>{{0, 0}, {110, 0}, {220, 0}, {0, 85}, {110, 85}, {220, 85}}));
    // Unlike the horizontal group, which keeps its children's sizes, the grid gives the 1 x 1
    // children its cell size.
    EXPECT_EQ(cells[4]->GetRect().Size(), glm::vec2(100, 80));
}

TEST_F(LayoutGroupTest, GridPlacesCellsByConstraintAxisAndAlignment) {
    struct Case {
        const char* Name;
        GridLayoutGroup::ConstraintType Constraint;
        // The flexible row passes 0, since there the number of columns follows from the width: 500
        // / 100 = 5.
        int Count;
        GridLayoutGroup::Axis Axis;
        LayoutAlignment Alignment;
        std::vector<glm::vec2> Expected;
    };
    // Five cells of 100 x 100 in the 500 x 300 container, no spacing.
    const Case cases[] = {
        {"flexible fits five across",
         GridLayoutGroup::ConstraintType::FLEXIBLE,
         0,
         GridLayoutGroup::Axis::HORIZONTAL,
         LayoutAlignment::UPPER_LEFT,
         {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
        {"two columns",
         GridLayoutGroup::ConstraintType::FIXED_COLUMN_COUNT,
         2,
         GridLayoutGroup::Axis::HORIZONTAL,
         LayoutAlignment::UPPER_LEFT,
         {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {0, 200}}},
        {"two columns centred",
         GridLayoutGroup::ConstraintType::FIXED_COLUMN_COUNT,
         2,
         GridLayoutGroup::Axis::HORIZONTAL,
         LayoutAlignment::MIDDLE_CENTER,
         {{150, 0}, {250, 0}, {150, 100}, {250, 100}, {150, 200}}},
        {"columns first",
         GridLayoutGroup::ConstraintType::FIXED_ROW_COUNT,
         2,
         GridLayoutGroup::Axis::VERTICAL,
         LayoutAlignment::UPPER_LEFT,
         {{0, 0}, {0, 100}, {100, 0}, {100, 100}, {200, 0}}},
        {"one row centred low",
         GridLayoutGroup::ConstraintType::FIXED_ROW_COUNT,
         1,
         GridLayoutGroup::Axis::HORIZONTAL,
         LayoutAlignment::LOWER_CENTER,
         {{0, 200}, {100, 200}, {200, 200}, {300, 200}, {400, 200}}},
    };
    auto& grid = container.AddComponent<GridLayoutGroup>();
    const std::vector<RectTransform*> cells = AddChildren(std::vector<glm::vec2>(5, {1, 1}));
    // The same grid and cells serve all rows, so each layout has to overwrite the positions left
    // by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        grid.Constraint = c.Constraint;
        grid.ConstraintCount = c.Count;
        grid.StartAxis = c.Axis;
        grid.ChildAlignment = c.Alignment;
        grid.SetLayoutNow();
        // Two centred columns are 200 wide and start at (500 - 200) / 2 = 150; their three rows
        // fill the height of 300, so y starts at 0. The single low row fills the width and sits at
        // 300 - 100 = 200. With the vertical axis cells run down first, so the fifth opens a third
        // column.
        EXPECT_EQ(Corners(cells), c.Expected);
    }
}

TEST_F(LayoutGroupTest, ChildAddedLaterIsPlacedInTheNextDrawnFrame) {
    auto& group = container.AddComponent<HorizontalLayoutGroup>();
    group.Spacing = 5.0f;
    std::vector<RectTransform*> children = AddChildren({{50, 50}});
    Frame();
    // The first frame has already placed the group, so the new child itself must trigger another
    // placing. It lands at 50 + 5 = 55.
    children.push_back(AddChildren({{50, 50}}).front());
    Frame();
    EXPECT_EQ(Corners(children), (std::vector<glm::vec2>{{0, 0}, {55, 0}}));
}

// A row that counts how often it places its children.
class CountingRow final : public engine::ui::LayoutGroup {
public:
    int Placings = 0;

protected:
    void Arrange(const std::vector<RectTransform*>& children,
                 const engine::ui::Rect& area) override {
        // Counted per call and not per child, so one pass over three children adds 1.
        ++Placings;
        glm::vec2 corner = area.Min;
        for (RectTransform* child : children) {
            const glm::vec2 size = child->GetRect().Size();
            // The child keeps its own size; the corner then moves on by that width, with no
            // spacing.
            child->PlaceInParent(corner, size);
            corner.x += size.x;
        }
    }
    // The row has no settings that affect placing, so its key stays the same and a new placing
    // must be caused by the container or the children.
    [[nodiscard]] SettingsKey Settings() const override { return {}; }
};

TEST_F(LayoutGroupTest, GroupIsPlacedAgainOnlyWhenSomethingChanged) {
    struct Case {
        const char* Name;
        std::function<void(engine::GameObject& container, std::vector<RectTransform*>& children)>
            Change;
        bool PlacedAgain;
    };
    const Case cases[] = {
        {"nothing", [](engine::GameObject&, std::vector<RectTransform*>&) {}, false},
        {"container resized",
         [](engine::GameObject& box, std::vector<RectTransform*>&) {
             box.GetComponent<RectTransform>()->SizeDelta = {400, 300};
         },
         true},
        {"child resized",
         [](engine::GameObject&, std::vector<RectTransform*>& children) {
             children[0]->SizeDelta = {70, 50};
         },
         true},
        {"child moved by hand",
         [](engine::GameObject&, std::vector<RectTransform*>& children) {
             // This overwrites a position the group set itself, so the group has to tell its own
             // placing from a move made outside.
             children[1]->SetAnchoredPosition({5, 5});
         },
         true},
        {"child hidden",
         [](engine::GameObject&, std::vector<RectTransform*>& children) {
             children[1]->GetGameObject().SetActive(false);
         },
         true},
        {"child added",
         [this](engine::GameObject& parent, std::vector<RectTransform*>&) {
             MakeRect(parent, "late", {0, 0}, {10, 10});
         },
         true},
        {"child destroyed",
         [this](engine::GameObject&, std::vector<RectTransform*>& children) {
             // children[1] must not be used after this; the checks below touch children[0] alone,
             // which no row removes.
             world.Destroy(children[1]->GetGameObject());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::GameObject& box = MakeRect(container, "box", {0, 0}, {300, 100});
        auto& row = box.AddComponent<CountingRow>();
        std::vector<RectTransform*> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(
                MakeRect(box, "child", {0, 0}, {50, 50}).GetComponent<RectTransform>());
        }
        Frame();
        // The second frame would catch a group that takes its own placing of the children for a
        // change and runs again without end.
        Frame();
        ASSERT_EQ(row.Placings, 1) << "an unchanged group is placed once";
        c.Change(box, children);
        Frame();
        // The count was 1 before the change, so 2 means exactly one more placing and 1 means none.
        EXPECT_EQ(row.Placings, c.PlacedAgain ? 2 : 1);
        const glm::vec2 origin = box.GetComponent<RectTransform>()->GetRect().Min;
        if (children[0]->GetGameObject().ActiveInHierarchy()) {
            EXPECT_EQ(children[0]->GetRect().Min - origin, glm::vec2(0, 0));
        }
        // The box is destroyed and a frame is run before the next row builds its own, so rows do
        // not share a box or a counter.
        world.Destroy(box);
        Frame();
    }
}

TEST_F(LayoutGroupTest, NestedGroupFollowsItsParentGroupInTheSameFrame) {
    // An outer grid sizes the inner one; the inner grid's cell sits at its right edge.
    auto& outer = container.AddComponent<GridLayoutGroup>();
    outer.CellSize = {200, 100};
    engine::GameObject& inner = MakeRect(container, "inner", {0, 0}, {10, 10});
    auto& grid = inner.AddComponent<GridLayoutGroup>();
    grid.CellSize = {50, 50};
    grid.ChildAlignment = LayoutAlignment::UPPER_RIGHT;
    RectTransform* cell = MakeRect(inner, "cell", {0, 0}, {50, 50}).GetComponent<RectTransform>();
    // Reads both rectangles at the time of the call, so it can be used again after the outer grid
    // has changed.
    const auto offset = [&] {
        return cell->GetRect().Min - inner.GetComponent<RectTransform>()->GetRect().Min;
    };
    Frame();
    // The outer grid widens the inner one from 10 to 200, and the cell at its right edge sits at
    // 200 - 50 = 150.
    EXPECT_EQ(offset(), glm::vec2(150, 0));
    outer.CellSize = {300, 100};
    Frame();
    // 300 - 50 = 250 after a single frame. Placing the inner grid before the outer one would still
    // use the old width and leave the cell at 150.
    EXPECT_EQ(offset(), glm::vec2(250, 0));
}

}  // namespace
