#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DifficultyCurve.h"
#include "LevelGenerator.h"

namespace {

constexpr CurveBand kBands[] = {CurveBand::EASY, CurveBand::STEADY, CurveBand::TOUGH,
                                CurveBand::HARD, CurveBand::SUPER_HARD};

// The largest board the shipped levels may have.
constexpr int kWidest = 10;
constexpr int kTallest = 10;

bool IsHard(CurveBand band) {
    return band == CurveBand::HARD || band == CurveBand::SUPER_HARD;
}

TEST(DifficultyCurveTest, BandsLieInsideZeroToOneAndDoNotOverlap) {
    for (std::size_t i = 0; i < std::size(kBands); ++i) {
        SCOPED_TRACE(std::string(CurveBandName(kBands[i])));
        const WinBand band = BandRates(kBands[i]);
        EXPECT_GE(band.Low, 0.0);
        EXPECT_LT(band.Low, band.High);
        EXPECT_LE(band.High, 1.0);
        if (i + 1 < std::size(kBands)) {
            // The next band is harder: it ends where this one starts, or below.
            const WinBand harder = BandRates(kBands[i + 1]);
            EXPECT_LE(harder.High, band.Low);
            EXPECT_FALSE(harder.Holds(band.Low));
        }
    }
    EXPECT_TRUE(BandRates(CurveBand::EASY).Holds(1.0));
    EXPECT_EQ(BandRates(CurveBand::EASY).Low, 0.90);
    EXPECT_EQ(BandRates(CurveBand::SUPER_HARD).Low, 0.25);
    EXPECT_EQ(BandRates(CurveBand::SUPER_HARD).High, 0.45);
}

TEST(DifficultyCurveTest, HasTheShapeOfTheGame) {
    const auto curve = DifficultyCurve();
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(CurveLastLevel));
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const LevelDesign& design = curve[i];
        SCOPED_TRACE("level " + std::to_string(design.Level));
        EXPECT_EQ(design.Level, static_cast<int>(i) + 1);
        // The first twenty are easy; every tenth from 30 on is super hard, and only those.
        if (design.Level <= 20) {
            EXPECT_EQ(design.Band, CurveBand::EASY);
        }
        EXPECT_EQ(design.Band == CurveBand::SUPER_HARD,
                  design.Level >= 30 && design.Level % 10 == 0);
        if (i == 0) {
            continue;
        }
        const LevelDesign& before = curve[i - 1];
        // After a hard level comes relief: two bands easier at least.
        if (IsHard(before.Band)) {
            EXPECT_LE(static_cast<int>(design.Band) + 2, static_cast<int>(before.Band));
        }
        // A board shrinks only where the level plays no harder than the one before (a relief,
        // or level 1's lesson board before the small first ones), by a row or a column at most.
        if (design.Width < before.Width || design.Height < before.Height) {
            EXPECT_LE(static_cast<int>(design.Band), static_cast<int>(before.Band));
            EXPECT_GE(design.Width, before.Width - 1);
            EXPECT_GE(design.Height, before.Height - 1);
        }
    }
    // Every block of ten from 21 has one hard level besides its super hard one.
    for (int first = 21; first <= CurveLastLevel; first += 10) {
        const auto block = curve.subspan(static_cast<std::size_t>(first - 1), 10);
        EXPECT_EQ(std::count_if(block.begin(), block.end(),
                                [](const LevelDesign& d) { return d.Band == CurveBand::HARD; }),
                  1)
            << "levels " << first << " to " << first + 9;
    }
}

TEST(DifficultyCurveTest, BoardsGrowFromSevenBySevenToTheLargestBoard) {
    const auto curve = DifficultyCurve();
    int smallest = kWidest * kTallest;
    for (const LevelDesign& design : curve) {
        SCOPED_TRACE("level " + std::to_string(design.Level));
        EXPECT_GE(design.Width, 7);
        EXPECT_GE(design.Height, 7);
        EXPECT_LE(design.Width, kWidest);
        EXPECT_LE(design.Height, kTallest);
        smallest = std::min(smallest, design.Width * design.Height);
        // The goal pieces leave the slimes room, and the kinds are few enough for the goal row.
        EXPECT_LE(design.Pieces, MostPieces(OpenCells(design)));
        EXPECT_GE(design.Kinds, 1);
        EXPECT_LE(design.Kinds, 4);
        EXPECT_LE(design.Kinds, static_cast<int>(KindsBy(design.Level).size()));
    }
    EXPECT_EQ(smallest, 7 * 7);
    EXPECT_EQ(curve.back().Width, kWidest);
    EXPECT_EQ(curve.back().Height, kTallest);
    // Level 1 is the first lesson's board, which needs eight columns and eight rows.
    EXPECT_GE(curve.front().Width, 8);
    EXPECT_GE(curve.front().Height, 8);
}

TEST(DifficultyCurveTest, GoalKindsEnterOneAtATimeInOrderEachOnAnEasyLevel) {
    std::vector<GoalKind> entered;
    for (const LevelDesign& design : DifficultyCurve()) {
        if (!design.NewKind) {
            continue;
        }
        SCOPED_TRACE("level " + std::to_string(design.Level));
        EXPECT_EQ(design.Band, CurveBand::EASY);
        EXPECT_EQ(static_cast<int>(*design.NewKind), static_cast<int>(entered.size()));
        entered.push_back(*design.NewKind);
        EXPECT_EQ(KindsBy(design.Level), entered);
    }
    EXPECT_EQ(entered.size(), static_cast<std::size_t>(GoalKindCount));
}

// Holes come after the last goal kind, first on an easy level, and shape a good share of the
// levels after it.
TEST(DifficultyCurveTest, HolesComeLastFirstOnAnEasyLevel) {
    const int first = FirstLevelWithHoles();
    ASSERT_LE(first, CurveLastLevel);
    EXPECT_EQ(DesignOf(first)->Band, CurveBand::EASY);
    EXPECT_EQ(static_cast<int>(KindsBy(first - 1).size()), GoalKindCount);
    int withHoles = 0;
    for (const LevelDesign& design : DifficultyCurve()) {
        withHoles += design.Holes != HoleShape::NONE ? 1 : 0;
    }
    EXPECT_GE(withHoles, (CurveLastLevel - first) / 4);
}

TEST(DifficultyCurveTest, HoleShapesOnTheBoardsSize) {
    using Cells = std::vector<GridPosition>;
    struct Case {
        HoleShape Shape;
        int Width;
        int Height;
        Cells Holes;
    };
    const Case cases[] = {
        {HoleShape::NONE, 9, 9, {}},
        {HoleShape::CORNERS, 8, 9, {{1, 1}, {1, 9}, {8, 1}, {8, 9}}},
        {HoleShape::CENTRE, 9, 9, {{5, 5}}},
        {HoleShape::CENTRE, 9, 10, {{5, 5}, {5, 6}}},
        {HoleShape::CENTRE, 8, 10, {{4, 5}, {4, 6}, {5, 5}, {5, 6}}},
        {HoleShape::SIDES, 9, 9, {{1, 5}, {9, 5}}},
        {HoleShape::SIDES, 9, 10, {{1, 5}, {1, 6}, {9, 5}, {9, 6}}},
        {HoleShape::CORNERS_AND_CENTRE, 9, 10, {{1, 1}, {1, 10}, {5, 5}, {5, 6}, {9, 1}, {9, 10}}},
        // On a board of one column the corners meet: each cell once.
        {HoleShape::CORNERS, 1, 3, {{1, 1}, {1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.Shape) << " on " << c.Width << " x " << c.Height);
        EXPECT_EQ(HoleCells(c.Shape, c.Width, c.Height), c.Holes);
    }
}

TEST(DifficultyCurveTest, EachGoalKindIsACellTypeOrATargetKind) {
    std::set<int> cells;
    std::set<int> targets;
    for (int k = 0; k < GoalKindCount; ++k) {
        const auto kind = static_cast<GoalKind>(k);
        SCOPED_TRACE(std::string(GoalKindName(kind)));
        EXPECT_NE(CellOf(kind) == ::GRID_TYPE::NONE, TargetOf(kind) == ::TARGET_TYPE::NONE);
        cells.insert(static_cast<int>(CellOf(kind)));
        targets.insert(static_cast<int>(TargetOf(kind)));
    }
    // WET, DRY, POISONED and none; ROCK, SMALL_FLAME, CARROT, WATERMELON, WHEAT and none.
    EXPECT_EQ(cells.size(), 4u);
    EXPECT_EQ(targets.size(), 6u);
    EXPECT_FALSE(DesignOf(0).has_value());
    EXPECT_FALSE(DesignOf(CurveLastLevel + 1).has_value());
}

}  // namespace
