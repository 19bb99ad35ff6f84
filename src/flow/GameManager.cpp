/*
 * Drives the level flow: setting the game state switches the state machine, and START first
 * prepares a level. Preparing loads the wanted level, or a replacement, and hands it to the board
 * and the spawner through BoardHooks. Summoning uses the same hooks, asking for an empty cell
 * before it makes a monster. The loaded level is owned by m_LoadedLevel while CurrentLevelData
 * points into it, so the two must change together.
 */
#include "flow/GameManager.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "flow/Facade.h"
#include "flow/GameManagerStates.h"
#include "flow/LevelConfigJson.h"
#include "flow/PlayerData.h"
#include "flow/TurnCounterController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/LevelScope.h"
#include "foundation/Utils.h"

namespace {
// Stored levels are numbered from 1; a missing one is replaced by one of these.
constexpr int kFirstReplacementLevel = 1;
constexpr int kLastReplacementLevel = 100;

std::string LevelPath(int number) {
    return "Levels/" + std::to_string(number) + ".json";
}
}  // namespace

GameManager::~GameManager() = default;

void GameManager::Awake() {
    if (!SingletonAwake()) {
        return;
    }
    // No state is entered yet: the machine holds none until the first change.
    m_StateMachine = std::make_unique<StateMachine<GameManager>>(*this);
    // The delegate holds a bare `this`, so OnDestroy has to remove it; otherwise a later despawn
    // event would call into a destroyed manager.
    m_Events.Add<>(EventID::m_despawn,
                   engine::Delegate<void()>::Bind<&GameManager::OnDespawn>(this));
}

void GameManager::OnDestroy() {
    m_Events.RemoveAll();
}

void GameManager::OnDespawn() {
    // The turn counter ends its work first, while the level scope is still open.
    if (TurnCounterController != nullptr) {
        TurnCounterController->EndWithLevel();
    }
    LevelScope::Close();
}

void GameManager::SetGAME_STATE(::GAME_STATE value) {
    // Stored before the machine changes, so code run by the change already finds the new value. It
    // is kept even when there is no machine yet.
    m_game_state = value;
    if (!m_StateMachine) {
        return;  // not woken yet: nothing to drive
    }
    switch (value) {
        case ::GAME_STATE::DEFAULT:
            m_StateMachine->ChangeState(GM_DefaultState::Instance());
            break;
        case ::GAME_STATE::START:
            // Runs before the change, so the start state is entered with the level loaded and the
            // board laid out. Meanwhile the machine is still in its previous state, though
            // m_game_state already says START.
            PreStartGame();
            m_StateMachine->ChangeState(GM_StartState::Instance());
            break;
        case ::GAME_STATE::RUNNING:
            m_StateMachine->ChangeState(GM_RunningState::Instance());
            break;
        case ::GAME_STATE::END:
            m_StateMachine->ChangeState(GM_EndState::Instance());
            break;
        // These three only record the value; the machine stays in the state it was in.
        case ::GAME_STATE::REVIVE:
        case ::GAME_STATE::PAUSE:
        case ::GAME_STATE::INREVIEW:
            break;
    }
}

void GameManager::OnStartEnter() {
    EventHandler::ExecuteEvent(EventID::m_start_game);
}

void GameManager::PreStartGame() {
    // Listeners run before the load, so during this event CurrentLevelData is still what it was
    // before.
    EventHandler::ExecuteEvent(EventID::m_pre_start_game);
    LoadLevelData();
    if (CurrentLevelData == nullptr) {
        engine::Log::Error("No level to prepare: the board is left as it was");
    } else {
        if (MapManager != nullptr && BoardHooks.LoadLevel) {
            BoardHooks.LoadLevel(*CurrentLevelData);
        }
        if (SpawnerManager != nullptr && BoardHooks.InitMap) {
            BoardHooks.InitMap(*CurrentLevelData);
        }
    }
    if (TurnCounterController != nullptr) {
        TurnCounterController->CurrentTurn = 1;
    }
    CurrenntWave = 1;
}

// Null stands for both a missing file and one the loader rejects, so callers fall back the same
// way for either.
std::unique_ptr<LevelConfig> GameManager::LoadStoredLevel(int number) const {
    const auto path = GetWorld().GetResources().DataPath(LevelPath(number));
    if (!path) {
        return nullptr;
    }
    return LevelConfigJson::LoadFile(*path);
}

std::unique_ptr<LevelConfig> GameManager::LoadAnyStoredLevel(int skipNumber) const {
    std::vector<int> numbers;
    // With an error code passed, a folder that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code ec;
    const auto folder = GetWorld().GetResources().DataPath("Levels");
    if (folder) {
        for (const auto& file : std::filesystem::directory_iterator(*folder, ec)) {
            const std::string stem = file.path().stem().string();
            // Keeps only names LevelPath could have made: "12.json" passes, "012.json" and
            // "a.json" do not. At most nine digits are let through, so the largest, 999999999,
            // still fits an int and std::stoi cannot overflow.
            if (file.path().extension() != ".json" || stem.empty() ||
                !std::all_of(stem.begin(), stem.end(),
                             [](char c) { return c >= '0' && c <= '9'; }) ||
                stem.size() > 9 || stem.front() == '0') {
                continue;
            }
            const int number = std::stoi(stem);
            // The caller has just failed to load this number, so trying it again would be wasted.
            if (number != skipNumber) {
                numbers.push_back(number);
            }
        }
    }
    std::sort(numbers.begin(), numbers.end());  // the directory's order is not stable
    // A number that fails is removed before the next draw, so each is tried at most once and the
    // loop ends.
    while (!numbers.empty()) {
        const int index = engine::Rng().Range(0, static_cast<int>(numbers.size()));
        if (auto level = LoadStoredLevel(numbers[static_cast<std::size_t>(index)])) {
            return level;
        }
        numbers.erase(numbers.begin() + index);  // malformed: its error is already logged
    }
    return nullptr;
}

bool GameManager::LoadLevelData() {
    Facade* facade = Facade::Instance();
    const int profileLevel = facade != nullptr && facade->PlayerData != nullptr
                                 ? facade->PlayerData->GetCurrentLevel()
                                 : 1;
    // An override wins over the profile's level but serves one load only: it is cleared before the
    // file is tried, so it is gone even if that load fails.
    const int wanted = LevelOverride.value_or(profileLevel);
    LevelOverride.reset();
    auto level = LoadStoredLevel(wanted);
    if (!level) {
        // Range leaves out its upper bound, hence the + 1: the draw covers 1 to 100. Only if that
        // level fails too is the whole folder searched.
        const int replacement =
            engine::Rng().Range(kFirstReplacementLevel, kLastReplacementLevel + 1);
        level = LoadStoredLevel(replacement);
        if (!level) {
            level = LoadAnyStoredLevel(replacement);
        }
    }
    if (!level) {
        engine::Log::Error("No level can be loaded: level " + std::to_string(wanted) +
                           " and every replacement are missing or malformed");
        // m_LoadedLevel and CurrentLevelData are untouched here, so a level loaded earlier stays
        // current.
        return false;
    }
    // This destroys the previous level, so pointers into its data must not be used after a
    // successful load.
    m_LoadedLevel = std::move(level);
    CurrentLevelData = &m_LoadedLevel->LevelData;
    return true;
}

// Gives the square of the distance, with no root taken: cells (1, 1) and (3, 4) give 4 + 9 = 13.
// Compare it with squared limits.
float GameManager::CalculateDistanceGrid(const GridPosition& Pos01, const GridPosition& Pos02) {
    const auto dx = static_cast<float>(Pos02.PosX() - Pos01.PosX());
    const auto dz = static_cast<float>(Pos02.PosZ() - Pos01.PosZ());
    return dx * dx + dz * dz;
}

::MONSTER_TYPE GameManager::GetRandomMonsterType() const {
    ::MONSTER_TYPE type = Utils::GetRandomEnumValue<::MONSTER_TYPE>();
    // Drawing again, rather than swapping in a fixed type, keeps the chances of the other types
    // even among themselves.
    while (type == ::MONSTER_TYPE::SLIME_TYPE5) {
        type = Utils::GetRandomEnumValue<::MONSTER_TYPE>();
    }
    return type;
}

const GridPosition* GameManager::DrawEmptyCellForSummon() const {
    // CreateANewMonster is tested here although it is not called, so that callers given a cell can
    // call it without a test of their own.
    if (MapManager == nullptr || SpawnerManager == nullptr || !BoardHooks.GetRandomEmptyGrid ||
        !BoardHooks.CreateANewMonster) {
        engine::Log::Error("No board or spawner to summon onto");
        return nullptr;
    }
    const GridPosition* cell = BoardHooks.GetRandomEmptyGrid();
    if (cell == nullptr) {
        engine::Log::Error("Full Grid");
    }
    return cell;
}

bool GameManager::TryCreateANewRandomMonster(int Level) {
    // With no cell the method returns before a type is drawn, so a full board costs no type draw.
    const GridPosition* cell = DrawEmptyCellForSummon();
    if (cell == nullptr) {
        return false;
    }
    // The cell is drawn before the type.
    const ::MONSTER_TYPE type = GetRandomMonsterType();
    BoardHooks.CreateANewMonster(type, Level, *cell);
    return true;
}

bool GameManager::TryCreateANewMonster(::MONSTER_TYPE type, int Level) {
    const GridPosition* cell = DrawEmptyCellForSummon();
    if (cell == nullptr) {
        return false;
    }
    BoardHooks.CreateANewMonster(type, Level, *cell);
    return true;
}

bool GameManager::TryCreateANewMonster(::MONSTER_TYPE type, const GridPosition& gridPosition,
                                       int Level) {
    // The drawn cell only tells whether the board has room; the caller chose the cell.
    if (DrawEmptyCellForSummon() == nullptr) {
        return false;
    }
    BoardHooks.CreateANewMonster(type, Level, gridPosition);
    return true;
}

void GameManager::SetBlockRaycaster3D(bool b) {
    // Does nothing when no blocker object is set.
    if (BlockRaycaster != nullptr) {
        BlockRaycaster->SetActive(b);
    }
}
