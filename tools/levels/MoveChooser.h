#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "LevelBot.h"
#include "OpenGoals.h"
#include "engine/Random.h"

class BaseMonsterController;
class BinController;
class CreatorWellController;
class GridController;
class MapManager;

// What the bot does next.
struct BotMove {
    enum class Kind {
        // Nothing is left to try: the level is lost.
        NONE,
        // Drag the slime on From onto the equal one on Onto.
        MERGE,
        TAP_WELL,
        // Drag the slime on From into the bin.
        BIN,
    };
    Kind What = Kind::NONE;
    glm::ivec2 From{0};
    glm::ivec2 Onto{0};
    // A merge of two top-level slimes: the board explodes instead.
    bool Explodes = false;
};

// The parts of the level the bot reads its board from.
struct BoardParts {
    MapManager* Map = nullptr;
    CreatorWellController* Well = nullptr;
    BinController* Bin = nullptr;
    OpenGoals Goals;
};

// Picks the bot's moves on a settled board, by policy, with its own seeded generator (the game's
// generator is never drawn from, so the bot's choices do not change what the game draws).
//
// What a merge is worth (AIM): the merged slime's droplets are the cells the board's merge preview
// would mark (the partner's GetListToDoEffectForNextLevel, which each slime kind fills from its own
// pattern), or every cell for an explosion; the partner's cell is also lowered by the drop. Each
// droplet counts one unit where it takes one off a goal still open: a lowering of a goal cell with
// hit points left, a hit on an enemy target of an open goal (up to its level), a growth of an
// ally target of an open goal on a NORMAL cell. A slime it sets off adds half of what its own
// droplets would take.
class MoveChooser {
public:
    MoveChooser(BotPolicy policy, uint64_t seed);

    [[nodiscard]] BotMove Choose(const BoardParts& parts);

private:
    struct Merge {
        GridController* From = nullptr;
        GridController* Onto = nullptr;
        bool Explodes = false;
        double Worth = 0.0;
    };

    // Every legal merge, both ways round, in board order.
    [[nodiscard]] static std::vector<Merge> Merges(const MapManager& map);
    [[nodiscard]] static std::vector<GridController*> MonsterCells(const MapManager& map);
    [[nodiscard]] double WorthOf(const Merge& merge, const BoardParts& parts);
    // What the droplets on `cells` (a cell once per droplet) take off the open goals. The piece on
    // `skip` (the dragged slime, gone by then) is left out, and so are chains when `chains` is
    // false.
    [[nodiscard]] double WorthOfDroplets(const std::vector<GridController*>& cells,
                                         const BoardParts& parts, const GridController* skip,
                                         bool chains);
    // The slime to throw away when nothing merges: one above level 1 (the lowest level first),
    // else a level-1 one; then the one whose own droplets would do least; ties by the bot's
    // generator.
    [[nodiscard]] GridController* LeastUseful(const std::vector<GridController*>& cells,
                                              const BoardParts& parts);
    [[nodiscard]] bool BinHelps(const BoardParts& parts, std::size_t monsters) const;
    template <class T>
    [[nodiscard]] const T& PickOne(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(m_Random.Range(0, static_cast<int>(items.size())))];
    }

    BotPolicy m_Policy;
    engine::Random m_Random;
    // The droplet lists copied out of the slimes while they are weighed.
    std::vector<GridController*> m_Droplets;
    std::vector<GridController*> m_ChainDroplets;
};
