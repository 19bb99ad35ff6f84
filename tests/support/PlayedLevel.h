#pragma once

// A level of our own making, played in the first world: a scratch data folder with the real cell
// table and the given levels, the first of them started as a player starts it (START, gameplay
// screen shown), and a recorder of the turn, goal and end events in publication order.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Delegate.h"
#include "engine/RecordingAudio.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/LevelConfigJson.h"
#include "flow/ScratchDirectory.h"
#include "flow/level/LevelConfig.h"
#include "foundation/EnumUtil.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "meta/pfb_Home.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/SpawnerManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "support/FakeAds.h"
#include "support/LevelFiles.h"
#include "support/TestWorld.h"
#include "ui/UIComboZone.h"
#include "ui/UIManager.h"
#include "ui/UITargetWinZone.h"
#include "ui/UIWinTargetItem.h"
#include "ui/pfb_GamePlay.h"

namespace playedlevel {

// Event names as they go out, with the kind they carry: "end_game WIN",
// "complete_one_target ROCK", "complete_one_target_grid WET", "create_new_target ROCK".
class EventTrace {
public:
    EventTrace() {
        EventHandler::RegisterEvent<>(EventID::m_do_effect, Plain<&EventTrace::OnDoEffect>());
        EventHandler::RegisterEvent<>(EventID::m_start_turn, Plain<&EventTrace::OnStartTurn>());
        EventHandler::RegisterEvent<>(EventID::m_next_turn, Plain<&EventTrace::OnNextTurn>());
        EventHandler::RegisterEvent<::END_STATE>(EventID::m_end_game, End());
        EventHandler::RegisterEvent<BaseTargetController*>(EventID::m_collect_one_target,
                                                           Target<&EventTrace::OnOneTarget>());
        EventHandler::RegisterEvent<BaseTargetController*>(EventID::m_create_new_target,
                                                           Target<&EventTrace::OnNewTarget>());
        EventHandler::RegisterEvent<GridController*>(EventID::m_collect_one_target_grid, Cell());
    }
    ~EventTrace() {
        EventHandler::UnregisterEvent<>(EventID::m_do_effect, Plain<&EventTrace::OnDoEffect>());
        EventHandler::UnregisterEvent<>(EventID::m_start_turn, Plain<&EventTrace::OnStartTurn>());
        EventHandler::UnregisterEvent<>(EventID::m_next_turn, Plain<&EventTrace::OnNextTurn>());
        EventHandler::UnregisterEvent<::END_STATE>(EventID::m_end_game, End());
        EventHandler::UnregisterEvent<BaseTargetController*>(EventID::m_collect_one_target,
                                                             Target<&EventTrace::OnOneTarget>());
        EventHandler::UnregisterEvent<BaseTargetController*>(EventID::m_create_new_target,
                                                             Target<&EventTrace::OnNewTarget>());
        EventHandler::UnregisterEvent<GridController*>(EventID::m_collect_one_target_grid, Cell());
    }
    EventTrace(const EventTrace&) = delete;
    EventTrace& operator=(const EventTrace&) = delete;

    [[nodiscard]] int Count(const std::string& entry) const {
        int count = 0;
        for (const std::string& seen : Entries) {
            count += seen == entry ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> Entries;
    // The level flow's state each time "end_game" went out.
    std::vector<::GAME_STATE> StateAtEndGame;

private:
    template <void (EventTrace::*Method)()>
    engine::Delegate<void()> Plain() {
        return engine::Delegate<void()>::Bind<Method>(this);
    }
    template <void (EventTrace::*Method)(BaseTargetController*)>
    engine::Delegate<void(BaseTargetController*)> Target() {
        return engine::Delegate<void(BaseTargetController*)>::Bind<Method>(this);
    }
    engine::Delegate<void(::END_STATE)> End() {
        return engine::Delegate<void(::END_STATE)>::Bind<&EventTrace::OnEndGame>(this);
    }
    engine::Delegate<void(GridController*)> Cell() {
        return engine::Delegate<void(GridController*)>::Bind<&EventTrace::OnOneCell>(this);
    }

    void OnDoEffect() { Entries.emplace_back("do_effect"); }
    void OnStartTurn() { Entries.emplace_back("start_turn"); }
    void OnNextTurn() { Entries.emplace_back("next_turn"); }
    void OnEndGame(::END_STATE state) {
        Entries.push_back("end_game " + std::string(EnumUtil::ToName(state)));
        const GameManager* manager = GameManager::Existing();
        StateAtEndGame.push_back(manager != nullptr ? manager->GetGAME_STATE()
                                                    : ::GAME_STATE::DEFAULT);
    }
    void OnOneTarget(BaseTargetController* target) {
        Entries.push_back("complete_one_target " +
                          std::string(EnumUtil::ToName(target->CurrentStat.TARGET_TYPE)));
    }
    void OnNewTarget(BaseTargetController* target) {
        Entries.push_back("create_new_target " +
                          std::string(EnumUtil::ToName(target->CurrentStat.TARGET_TYPE)));
    }
    void OnOneCell(GridController* cell) {
        Entries.push_back("complete_one_target_grid " +
                          std::string(EnumUtil::ToName(cell->GridData.GridProperties->GRID_TYPE)));
    }
};

class PlayedLevel {
public:
    // Levels 1, 2, ... of the scratch folder are `boards` in order; level 1 is started unless
    // `startFirst` is false (the world then rests on the home screen). With `ads`, the ads
    // service is a fake that logs there (no full-screen test ad covers the popups when its Fill
    // is off).
    PlayedLevel(std::initializer_list<Board> boards, int summons = 10, bool startFirst = true,
                std::shared_ptr<fakeads::AdLog> ads = nullptr) {
        WriteLevels(m_Data.Path(), std::span<const Board>(boards.begin(), boards.size()), summons);
        TestWorld::Options options;
        options.DataRoot = m_Data.Path();
        m_World = std::make_unique<TestWorld>(options);
        if (ads != nullptr) {
            // Before the ads manager starts its service in the first frame.
            AdManager::Instance()->SetClient(std::make_unique<fakeads::FakeAdsClient>(ads));
        }
        m_World->Frame();
        m_Events = std::make_unique<EventTrace>();
        if (startFirst) {
            Start(1);
        }
    }

    // The scratch data folder the levels were written to.
    [[nodiscard]] const std::filesystem::path& DataFolder() const { return m_Data.Path(); }

    // Starts stored level `number` the way the home screen's start does.
    void Start(int number) {
        m_World->StartLevel(number);
        m_World->Frame();
    }

    [[nodiscard]] TestWorld& World() { return *m_World; }
    [[nodiscard]] EventTrace& Events() { return *m_Events; }
    // Stops recording the events (a test that counts allocations: recording makes some).
    void StopRecordingEvents() { m_Events.reset(); }
    [[nodiscard]] GameManager& Manager() { return *m_World->LevelManager(); }
    [[nodiscard]] MapManager& Map() { return *Manager().MapManager; }
    [[nodiscard]] UITargetWinZone& Tracker() {
        return *UIManager::Existing()->pfb_GamePlay->UITargetWinZone;
    }
    [[nodiscard]] UIComboZone& Meter() { return *UIManager::Existing()->pfb_GamePlay->UIComboZone; }

    [[nodiscard]] GridController& Cell(int x, int z) { return *m_World->Cell(x, z); }
    [[nodiscard]] BaseTargetController* TargetAt(int x, int z) {
        GridController& cell = Cell(x, z);
        return cell.isEmpty ? nullptr : dynamic_cast<BaseTargetController*>(cell.BaseObj);
    }
    [[nodiscard]] BaseMonsterController* MonsterAt(int x, int z) {
        return TestWorld::MonsterOn(Cell(x, z));
    }
    // A monster on the cell; a level-1 one has finished its entrance when this returns.
    BaseMonsterController* Place(::MONSTER_TYPE type, int level, int x, int z) {
        BaseMonsterController* monster =
            Manager().SpawnerManager->CreateANewMonster(type, level, GridPosition(x, z));
        EXPECT_NE(monster, nullptr);
        m_World->Advance(1.0f);
        return monster;
    }

    // The first goal item of a kind; null when there is none.
    [[nodiscard]] UIWinTargetItem* Item(::GRID_TYPE type) {
        for (UIWinTargetItem* item : Tracker().ListUIWinTargetItem) {
            if (item->CollectItem.GRID_TYPE == type) {
                return item;
            }
        }
        return nullptr;
    }
    [[nodiscard]] UIWinTargetItem* Item(::TARGET_TYPE type) {
        for (UIWinTargetItem* item : Tracker().ListUIWinTargetItem) {
            if (item->CollectItem.TARGET_TYPE == type) {
                return item;
            }
        }
        return nullptr;
    }

    // Sound effects asked for so far, by clip name.
    [[nodiscard]] std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& played :
             dynamic_cast<engine::RecordingAudio&>(m_World->World().GetAudio()).Effects()) {
            names.push_back(played.Clip);
        }
        return names;
    }
    [[nodiscard]] int SoundCount(const std::string& clip) {
        int count = 0;
        for (const std::string& name : Sounds()) {
            count += name == clip ? 1 : 0;
        }
        return count;
    }

private:
    ScratchDirectory m_Data;
    std::unique_ptr<TestWorld> m_World;
    std::unique_ptr<EventTrace> m_Events;
};

}  // namespace playedlevel
