#include "MoveChooser.h"

#include <algorithm>
#include <limits>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "flow/level/GridPosition.h"
#include "pieces/BaseAllyTargetController.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/BinController.h"
#include "pieces/CreatorWellController.h"

namespace {

// A slime set off by a merge's droplets fires at its own pattern: worth this share of what those
// droplets would take, as it is not sure to reach what it aims at before the turn moves on.
constexpr double kChainShare = 0.5;
// Worths closer than this are equal.
constexpr double kSameWorth = 1e-9;

[[nodiscard]] glm::ivec2 CellOf(const GridController& cell) {
    const GridPosition& at = cell.GridData.GridPosition;
    return {at.PosX(), at.PosZ()};
}

// The active piece standing on the cell, or null.
[[nodiscard]] BaseMainController* PieceOn(const GridController& cell) {
    if (cell.isEmpty || cell.BaseObj == nullptr || !cell.BaseObj->GetGameObject().ActiveSelf()) {
        return nullptr;
    }
    return cell.BaseObj;
}

[[nodiscard]] BaseMonsterController* MonsterOn(const GridController& cell) {
    BaseMainController* piece = PieceOn(cell);
    return piece != nullptr && piece->MAIN_TYPE() == ::MAIN_TYPE::MONSTER
               ? static_cast<BaseMonsterController*>(piece)
               : nullptr;
}

}  // namespace

MoveChooser::MoveChooser(BotPolicy policy, uint64_t seed) : m_Policy(policy), m_Random(seed) {}

std::vector<GridController*> MoveChooser::MonsterCells(const MapManager& map) {
    std::vector<GridController*> cells;
    for (GridController* cell : map.ListGridController) {
        if (MonsterOn(*cell) != nullptr) {
            cells.push_back(cell);
        }
    }
    // The board's list is shuffled by an explosion; the bot reads it column by column.
    std::sort(cells.begin(), cells.end(), [](const GridController* a, const GridController* b) {
        const glm::ivec2 p = CellOf(*a);
        const glm::ivec2 q = CellOf(*b);
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    return cells;
}

std::vector<MoveChooser::Merge> MoveChooser::Merges(const MapManager& map) {
    const std::vector<GridController*> cells = MonsterCells(map);
    std::vector<Merge> merges;
    for (GridController* from : cells) {
        const BaseMonsterController& dragged = *MonsterOn(*from);
        for (GridController* onto : cells) {
            if (onto != from && MonsterOn(*onto)->IsSameMonster(dragged.CurrentStat)) {
                merges.push_back({from, onto, dragged.CurrentStat.isLevelMax, 0.0});
            }
        }
    }
    return merges;
}

double MoveChooser::WorthOfDroplets(const std::vector<GridController*>& cells,
                                    const BoardParts& parts, const GridController* skip,
                                    bool chains) {
    std::vector<GridController*> sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    double worth = 0.0;
    for (auto run = sorted.begin(); run != sorted.end();) {
        GridController& cell = **run;
        const auto end = std::find_if(
            run, sorted.end(), [&cell](const GridController* other) { return other != &cell; });
        const int hits = static_cast<int>(end - run);
        run = end;

        const GridProperties* type = cell.GridData.GridProperties.get();
        BaseMainController* piece = &cell == skip ? nullptr : PieceOn(cell);
        if (piece != nullptr && piece->MAIN_TYPE() == ::MAIN_TYPE::MONSTER) {
            auto* monster = static_cast<BaseMonsterController*>(piece);
            if (chains && monster->CanDoEffect) {
                monster->LoadObjToDoEffect();
                m_ChainDroplets = monster->ToDoEffect;
                worth += kChainShare * WorthOfDroplets(m_ChainDroplets, parts, skip, false);
            }
        } else if (piece != nullptr && piece->MAIN_TYPE() == ::MAIN_TYPE::TARGET) {
            const auto* target = static_cast<const BaseTargetController*>(piece);
            if (parts.Goals.TargetNeeded(target->CurrentStat.TARGET_TYPE)) {
                if (dynamic_cast<const BaseAllyTargetController*>(target) != nullptr) {
                    // Allies grow only on a plain cell, and not past their top level.
                    const bool grows = type != nullptr && type->GRID_TYPE == ::GRID_TYPE::NORMAL &&
                                       !target->CurrentStat.isLevelMax;
                    worth += grows ? hits : 0;
                } else {
                    worth += std::min(hits, std::max(target->CurrentStat.Level, 0));
                }
            }
        }
        if (type != nullptr && type->Hp > 0 && parts.Goals.CellNeeded(type->GRID_TYPE)) {
            worth += std::min(hits, type->Hp);
        }
    }
    return worth;
}

double MoveChooser::WorthOf(const Merge& merge, const BoardParts& parts) {
    BaseMonsterController& partner = *MonsterOn(*merge.Onto);
    if (merge.Explodes) {
        // One droplet on every cell of the board, from the giant on the partner's cell.
        m_Droplets = parts.Map->ListGridController;
    } else {
        m_Droplets = partner.GetListToDoEffectForNextLevel();
    }
    double worth = WorthOfDroplets(m_Droplets, parts, merge.From, true);
    // The drop lowers the partner's cell as well.
    const GridProperties* type = merge.Onto->GridData.GridProperties.get();
    if (type != nullptr && type->Hp > 0 && parts.Goals.CellNeeded(type->GRID_TYPE)) {
        worth += 1.0;
    }
    return worth;
}

GridController* MoveChooser::LeastUseful(const std::vector<GridController*>& cells,
                                         const BoardParts& parts) {
    // The well only ever brings level-1 slimes, so those on the board are what the next summon
    // can merge with: a slime above level 1 goes first, the lowest such level first.
    const auto rank = [](int level) { return level > 1 ? level : std::numeric_limits<int>::max(); };
    std::vector<GridController*> least;
    int lowestRank = 0;
    double lowestWorth = 0.0;
    for (GridController* cell : cells) {
        BaseMonsterController& monster = *MonsterOn(*cell);
        monster.LoadObjToDoEffect();
        m_Droplets = monster.ToDoEffect;
        const double worth = WorthOfDroplets(m_Droplets, parts, nullptr, false);
        const int level = rank(monster.CurrentStat.Level);
        const bool lower = least.empty() || level < lowestRank ||
                           (level == lowestRank && worth < lowestWorth - kSameWorth);
        if (lower) {
            least.clear();
            lowestRank = level;
            lowestWorth = worth;
        }
        if (lower || (level == lowestRank && worth <= lowestWorth + kSameWorth)) {
            least.push_back(cell);
        }
    }
    return least.empty() ? nullptr : PickOne(least);
}

bool MoveChooser::BinHelps(const BoardParts& parts, std::size_t monsters) const {
    if (monsters == 0) {
        return false;
    }
    // With summons left a deletion frees a cell for the next one; without, enough deletions
    // bring one back.
    if (parts.Well->GetCurrentCreateNumber() > 0) {
        return true;
    }
    const int toRefund = BinController::DeletionsPerRefund - parts.Bin->deleteNumber;
    return static_cast<int>(monsters) >= toRefund;
}

BotMove MoveChooser::Choose(const BoardParts& parts) {
    const std::vector<GridController*> monsters = MonsterCells(*parts.Map);
    std::vector<Merge> merges = Merges(*parts.Map);
    const bool canSummon = parts.Well->GetCurrentCreateNumber() > 0 && !parts.Map->IsFullGrid();
    const auto mergeMove = [](const Merge& merge) {
        return BotMove{BotMove::Kind::MERGE, CellOf(*merge.From), CellOf(*merge.Onto),
                       merge.Explodes};
    };

    if (m_Policy == BotPolicy::AIM && !merges.empty()) {
        double best = 0.0;
        for (Merge& merge : merges) {
            merge.Worth = WorthOf(merge, parts);
            best = std::max(best, merge.Worth);
        }
        std::vector<Merge> bestMerges;
        for (const Merge& merge : merges) {
            if (merge.Worth >= best - kSameWorth) {
                bestMerges.push_back(merge);
            }
        }
        // A merge that takes nothing off the goals waits while the well can still widen the
        // choice.
        if (best > kSameWorth || !canSummon) {
            return mergeMove(PickOne(bestMerges));
        }
    } else if (!merges.empty()) {
        return mergeMove(PickOne(merges));
    }
    if (canSummon) {
        return {BotMove::Kind::TAP_WELL, {0, 0}, {0, 0}, false};
    }
    if (BinHelps(parts, monsters.size())) {
        GridController* cell =
            m_Policy == BotPolicy::AIM ? LeastUseful(monsters, parts) : PickOne(monsters);
        return {BotMove::Kind::BIN, CellOf(*cell), {0, 0}, false};
    }
    return {};
}
