/*
 * Builds a level as plain data from a design, a seed and a number of goal pieces, and works out
 * the lowest summons count such a level needs. ProposeLevel drives the rest: it draws the kinds,
 * takes the holes off the Board, then spreads the pieces over the cells still free and derives the
 * goals from the finished records. One random stream serves the whole proposal, so the order and
 * number of draws are part of the result: an extra or skipped draw changes everything placed after
 * it. Cell coordinates start at 1 throughout.
 */
#include "LevelGenerator.h"

#include <algorithm>

#include "engine/Random.h"
#include "flow/GridConfig.h"

namespace {

// A cell kind's next piece goes beside one of its patch this often (in hundredths).
constexpr int kPatchChance = 65;
// An ally is harvested when it grows to this level.
constexpr int kAllyTopLevel = 3;

struct Cell {
    int X = 0;
    int Z = 0;
};

bool IsAlly(::TARGET_TYPE type) {
    return type == ::TARGET_TYPE::CARROT || type == ::TARGET_TYPE::WATERMELON ||
           type == ::TARGET_TYPE::WHEAT;
}

bool IsLessonCell(int x, int z) {
    return std::any_of(LessonCells().begin(), LessonCells().end(),
                       [&](const GridPosition& cell) { return cell.Equal(x, z); });
}

// The board as the proposal fills it: which cells are still free to paint.
class Board {
public:
    // All cells start free. With keepLesson the lesson cells are taken at once, so neither holes
    // nor goal pieces can land on them; lesson cells beyond the board's edges are never reached by
    // these loops.
    Board(int width, int height, bool keepLesson) : m_Width(width), m_Height(height) {
        m_Taken.assign(static_cast<std::size_t>(width * height), false);
        for (int x = 1; x <= width; ++x) {
            for (int z = 1; z <= height; ++z) {
                if (keepLesson && IsLessonCell(x, z)) {
                    Take({x, z});
                }
            }
        }
    }

    // The bounds are tested before Index, which would map a cell outside the board onto another
    // one: at height 8, cell (1, 9) gives index 8, which belongs to (2, 1).
    [[nodiscard]] bool Free(const Cell& cell) const {
        return cell.X >= 1 && cell.X <= m_Width && cell.Z >= 1 && cell.Z <= m_Height &&
               !m_Taken[Index(cell)];
    }
    // Makes no bounds check, so the cell must lie on the board.
    void Take(const Cell& cell) { m_Taken[Index(cell)] = true; }

    // Every free cell, column by column.
    [[nodiscard]] std::vector<Cell> FreeCells() const {
        std::vector<Cell> cells;
        for (int x = 1; x <= m_Width; ++x) {
            for (int z = 1; z <= m_Height; ++z) {
                if (Free({x, z})) {
                    cells.push_back({x, z});
                }
            }
        }
        return cells;
    }

    // The free cells beside any of `patch`, each once, in the patch's order.
    [[nodiscard]] std::vector<Cell> FreeBeside(const std::vector<Cell>& patch) const {
        std::vector<Cell> cells;
        for (const Cell& cell : patch) {
            for (const Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
                // A step may leave the board at an edge; Free turns such a cell down.
                const Cell next{cell.X + step.X, cell.Z + step.Z};
                // Two patch cells can share a neighbour. Listing it twice would double its chance
                // of being picked.
                if (Free(next) && std::none_of(cells.begin(), cells.end(), [&](const Cell& c) {
                        return c.X == next.X && c.Z == next.Z;
                    })) {
                    cells.push_back(next);
                }
            }
        }
        return cells;
    }

private:
    [[nodiscard]] std::size_t Index(const Cell& cell) const {
        // Columns follow one another, each m_Height long: at height 8, cell (3, 2) gives 2 * 8 + 1
        // = 17.
        return static_cast<std::size_t>((cell.X - 1) * m_Height + (cell.Z - 1));
    }

    int m_Width;
    int m_Height;
    std::vector<bool> m_Taken;
};

// The list must not be empty. The size is passed as the upper end, so the index is valid only
// because Range leaves that end out.
template <class T>
T PickOne(engine::Random& random, const std::vector<T>& items) {
    return items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
}

// The design's kinds: the newest the game has, then others of those brought in, drawn.
std::vector<GoalKind> ChooseKinds(const LevelDesign& design, engine::Random& random) {
    std::vector<GoalKind> pool = KindsBy(design.Level);
    std::vector<GoalKind> chosen;
    if (pool.empty()) {
        return chosen;
    }
    // The last kind of the pool is taken as the newest, so this depends on KindsBy listing kinds
    // in the order they come in.
    chosen.push_back(pool.back());
    pool.pop_back();
    // Each drawn kind leaves the pool, so none is chosen twice. When the pool runs dry first, the
    // level has fewer kinds than the design asks for.
    while (static_cast<int>(chosen.size()) < design.Kinds && !pool.empty()) {
        const int index = random.Range(0, static_cast<int>(pool.size()));
        chosen.push_back(pool[static_cast<std::size_t>(index)]);
        pool.erase(pool.begin() + index);
    }
    return chosen;
}

}  // namespace

const std::vector<GridPosition>& LessonCells() {
    // The merge lesson's two slimes, then the eight the lesson places when it ends.
    static const std::vector<GridPosition> cells{{3, 1}, {7, 6}, {5, 1}, {2, 4}, {7, 3},
                                                 {8, 3}, {5, 4}, {6, 4}, {2, 6}, {5, 8}};
    return cells;
}

// Two fifths of the cells, rounded down: 56 cells give 112 / 5 = 22 pieces.
int MostPieces(int cells) {
    return cells * 2 / 5;
}

std::vector<GridPosition> HoleCells(HoleShape shape, int width, int height) {
    std::vector<GridPosition> cells;
    // Drops cells off the board and repeats, so the shapes below may name the same cell more than
    // once, as they do on sides of odd length.
    const auto add = [&](int x, int z) {
        if (x >= 1 && x <= width && z >= 1 && z <= height &&
            std::none_of(cells.begin(), cells.end(),
                         [&](const GridPosition& cell) { return cell.Equal(x, z); })) {
            cells.emplace_back(x, z);
        }
    };
    // The middle index of a side, and the one after it when the side's length is even.
    const auto middle = [](int length) { return std::pair{(length + 1) / 2, length / 2 + 1}; };
    // Length 7 gives 4 and 4, length 8 gives 4 and 5. A centre hole on a 7 x 8 board is therefore
    // the two cells (4, 4) and (4, 5).
    const auto [midX, midX2] = middle(width);
    const auto [midZ, midZ2] = middle(height);
    if (shape == HoleShape::CORNERS || shape == HoleShape::CORNERS_AND_CENTRE) {
        add(1, 1);
        add(1, height);
        add(width, 1);
        add(width, height);
    }
    if (shape == HoleShape::CENTRE || shape == HoleShape::CORNERS_AND_CENTRE) {
        for (const int x : {midX, midX2}) {
            for (const int z : {midZ, midZ2}) {
                add(x, z);
            }
        }
    }
    if (shape == HoleShape::SIDES) {
        for (const int x : {1, width}) {
            for (const int z : {midZ, midZ2}) {
                add(x, z);
            }
        }
    }
    std::sort(cells.begin(), cells.end(), [](const GridPosition& a, const GridPosition& b) {
        return a.PosX() != b.PosX() ? a.PosX() < b.PosX() : a.PosZ() < b.PosZ();
    });
    return cells;
}

// Counts from the shape alone, so level 1's lesson cells are included although a proposal keeps
// them clear.
int OpenCells(const LevelDesign& design) {
    return design.Width * design.Height -
           static_cast<int>(HoleCells(design.Holes, design.Width, design.Height).size());
}

LevelConfig ProposeLevel(const LevelDesign& design, uint64_t seed, int pieces) {
    engine::Random random(seed);
    Board board(design.Width, design.Height, design.Level == 1);
    const std::vector<GoalKind> kinds = ChooseKinds(design, random);

    std::vector<MapTargetData> records;
    const std::vector<GridPosition> holes = HoleCells(design.Holes, design.Width, design.Height);
    for (const GridPosition& hole : holes) {
        // Never on level 1's lesson cells: the lesson needs them plain.
        if (board.Free({hole.PosX(), hole.PosZ()})) {
            board.Take({hole.PosX(), hole.PosZ()});
            MapTargetData record;
            record.GridPosition = hole;
            record.GRID_TYPE = ::GRID_TYPE::NONE;
            records.push_back(record);
        }
    }
    const auto place = [&](const Cell& cell, GoalKind kind) {
        board.Take(cell);
        MapTargetData record;
        record.GridPosition = GridPosition(cell.X, cell.Z);
        const ::GRID_TYPE type = CellOf(kind);
        // A kind without a cell type of its own is a target and stands on a normal cell; leaving
        // NONE here would record a hole.
        record.GRID_TYPE = type == ::GRID_TYPE::NONE ? ::GRID_TYPE::NORMAL : type;
        record.TARGET_TYPE = TargetOf(kind);
        record.LevelTarget = 1;
        records.push_back(record);
    };

    // At least one piece for each kind and at most what the board holds. The clamp needs the
    // number of kinds not to exceed that maximum.
    const int count =
        std::clamp(pieces, static_cast<int>(kinds.size()), MostPieces(OpenCells(design)));
    // With 11 pieces and 3 kinds the shares are 4, 4 and 3. Without kinds the loop never runs, so
    // the divisions by their number are never reached.
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        // An even share, the first kinds (the newest first) taking what does not divide.
        const int share = count / static_cast<int>(kinds.size()) +
                          (static_cast<int>(k) < count % static_cast<int>(kinds.size()) ? 1 : 0);
        std::vector<Cell> patch;
        for (int piece = 0; piece < share; ++piece) {
            std::vector<Cell> choices;
            // The chance is rolled last, so targets and the first piece of a kind use up no draw.
            // Reordering these tests would change the levels that existing seeds give.
            if (CellOf(kinds[k]) != ::GRID_TYPE::NONE && !patch.empty() &&
                random.Range(0, 100) < kPatchChance) {
                choices = board.FreeBeside(patch);
            }
            // Reached when no patch was wanted and also when the patch has no free neighbour left.
            if (choices.empty()) {
                choices = board.FreeCells();
            }
            // The board is full: this kind stops short of its share, and the level has fewer
            // pieces than asked for.
            if (choices.empty()) {
                break;
            }
            const Cell cell = PickOne(random, choices);
            place(cell, kinds[k]);
            patch.push_back(cell);
        }
    }

    // The map maker's cell order: row by row, column fastest.
    std::sort(records.begin(), records.end(), [](const MapTargetData& a, const MapTargetData& b) {
        return a.GridPosition->PosZ() != b.GridPosition->PosZ()
                   ? a.GridPosition->PosZ() < b.GridPosition->PosZ()
                   : a.GridPosition->PosX() < b.GridPosition->PosX();
    });

    LevelConfig config;
    LevelData& level = config.LevelData;
    level.Level = design.Level;
    level.Width = design.Width;
    level.Height = design.Height;
    level.WinTargetData.emplace();
    // The goals must be read before the records are moved away on the next statement.
    level.WinTargetData->ListCollectItem = WinTargetData::GoalsOf(records);
    level.ListMapTargetData = std::move(records);
    return config;
}

int FewestSummons(const LevelData& level, const GridConfig& cells) {
    int hits = 0;
    for (const MapTargetData& record : level.ListMapTargetData) {
        const auto properties = cells.GetGridProperty(record.GRID_TYPE);
        // A cell type without properties adds no hits.
        hits += properties != nullptr ? properties->Hp : 0;
        if (record.TARGET_TYPE != ::TARGET_TYPE::NONE) {
            // An ally needs only the levels it still lacks, so one placed at level 1 counts 2
            // hits; at level 3 or above it counts none. Another target counts its full level.
            hits += IsAlly(record.TARGET_TYPE) ? std::max(0, kAllyTopLevel - record.LevelTarget)
                                               : record.LevelTarget;
        }
    }
    // Holes are records too and add to this count. With 5 hits and 4 records the result is (15 + 8
    // + 1) / 2 = 12, which is 11.5 rounded up.
    const int records = static_cast<int>(level.ListMapTargetData.size());
    // 2 x summons >= 3 x hits + 2 x records, rounded up.
    return (3 * hits + 2 * records + 1) / 2;
}
