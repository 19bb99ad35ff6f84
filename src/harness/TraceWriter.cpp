/*
 * Records a run as JSON text, one object per line: log entries, published events, sounds,
 * vibrations, ads and analytics as they come in, and the whole game state when WriteDump is
 * called. The constructor opens the file and signs the writer up with its sources, and the
 * destructor signs it off again. Each callback builds a small object, WriteTimed puts the game
 * time and frame in front, and WriteLine sends it to the file. DetachAll, registered as a static
 * reset, cuts the writers off from their world, after which lines carry the last time and frame
 * known.
 */
#include "harness/TraceWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <typeinfo>
#include <utility>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/StaticTables.h"
#include "engine/World.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/TurnCounterController.h"
#include "flow/level/LevelData.h"
#include "foundation/EnumUtil.h"
#include "pieces/BaseMainController.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/CreatorWellController.h"
#include "ui/UIBehavior.h"
#include "ui/UIComboZone.h"
#include "ui/UIManager.h"
#include "ui/UITargetWinZone.h"
#include "ui/UIWinTargetItem.h"
#include "ui/pfb_GamePlay.h"

namespace {

using Json = nlohmann::ordered_json;

// Writers alive now, so that emptying the game's tables can detach them all from their world.
std::vector<TraceWriter*>& LiveWriters() {
    // Built on first use, so it exists whenever the first writer is made, whatever the order of
    // other static objects.
    static std::vector<TraceWriter*> writers;
    return writers;
}

// Compact, keys in insertion order; text that is not UTF-8 (a file name from the disk) is
// replaced rather than thrown on.
std::string Text(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Rounds to three decimals, so 1.23456 gives "1.235". snprintf stops at the buffer's size, so a
// huge value is cut and does not overrun it.
std::string FixedSeconds(double seconds) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.3f", seconds);
    return buffer.data();
}

std::string GridTypeName(const GridController& cell) {
    if (cell.GridData.GridProperties == nullptr) {
        return "NONE";
    }
    return std::string(EnumUtil::ToName(cell.GridData.GridProperties->GRID_TYPE));
}

// Name and level joined by an underscore: a level 3 monster ends in "_3".
std::string MonsterText(const BaseMonsterController& monster) {
    return std::string(EnumUtil::ToName(monster.CurrentStat.MONSTER_TYPE)) + "_" +
           std::to_string(monster.CurrentStat.Level);
}

std::string TargetText(const BaseTargetController& target) {
    return std::string(EnumUtil::ToName(target.CurrentStat.TARGET_TYPE)) + "_" +
           std::to_string(target.CurrentStat.Level);
}

// The piece's text, or null for a piece of neither kind.
Json PieceText(const BaseMainController& piece) {
    if (const auto* monster = dynamic_cast<const BaseMonsterController*>(&piece)) {
        return MonsterText(*monster);
    }
    if (const auto* target = dynamic_cast<const BaseTargetController*>(&piece)) {
        return TargetText(*target);
    }
    // Becomes a JSON null, the same as for a cell without a piece.
    return nullptr;
}

// Adds to the object in place. Both keys are written even without a cell, so a reader finds the
// same keys on each such entry.
void AddCell(Json& json, const GridController* cell) {
    if (cell == nullptr) {
        json["x"] = nullptr;
        json["z"] = nullptr;
        return;
    }
    json["x"] = cell->GridData.GridPosition.PosX();
    json["z"] = cell->GridData.GridPosition.PosZ();
}

// The argument holds the address of the published pointer, not the pointer itself, hence the extra
// step. The cast checks nothing: compare arg.Type with T* before calling this.
template <class T>
[[nodiscard]] T* Read(const PublishedArg& arg) {
    return *static_cast<T* const*>(arg.Value);
}

// Types are compared exactly, so a pointer published as a derived class does not match its base
// and gives "?". A "?" therefore means a type or value that cannot be named, while null means a
// known pointer type that held no object.
Json ArgumentJson(const PublishedArg& arg) {
    if (arg.Type == nullptr || arg.Value == nullptr) {
        return "?";
    }
    const std::type_info& type = *arg.Type;
    if (type == typeid(::END_STATE)) {
        const std::string_view name = EnumUtil::ToName(*static_cast<const ::END_STATE*>(arg.Value));
        // A value without a name has an empty text, which is turned into "?" as well.
        return name.empty() ? Json("?") : Json(name);
    }
    if (type == typeid(BaseMonsterController*)) {
        const BaseMonsterController* monster = Read<BaseMonsterController>(arg);
        if (monster == nullptr) {
            return nullptr;
        }
        Json json = Json::object();
        json["monster"] = MonsterText(*monster);
        AddCell(json, monster->CurrentGridController);
        return json;
    }
    if (type == typeid(BaseTargetController*)) {
        const BaseTargetController* target = Read<BaseTargetController>(arg);
        if (target == nullptr) {
            return nullptr;
        }
        Json json = Json::object();
        json["target"] = TargetText(*target);
        AddCell(json, target->CurrentGridController);
        return json;
    }
    if (type == typeid(GridController*)) {
        const GridController* cell = Read<GridController>(arg);
        if (cell == nullptr) {
            return nullptr;
        }
        Json json = Json::object();
        json["cell"] = GridTypeName(*cell);
        AddCell(json, cell);
        return json;
    }
    return "?";
}

// May return null; callers have to check.
GameManager* FindGameManager(const Facade* facade) {
    if (GameManager* manager = GameManager::Existing()) {
        return manager;
    }
    return facade != nullptr ? facade->GameManager : nullptr;
}

// Reads the goals from the items of the game screen, not from the level data. Without that screen
// the list is empty, so the key is still present in a dump.
Json GoalsJson(const UIManager* screens) {
    Json goals = Json::array();
    if (screens == nullptr || screens->pfb_GamePlay == nullptr ||
        screens->pfb_GamePlay->UITargetWinZone == nullptr) {
        return goals;
    }
    for (const UIWinTargetItem* item :
         screens->pfb_GamePlay->UITargetWinZone->ListUIWinTargetItem) {
        // Looks at the item's own active flag and not at its parents, so goals are still listed
        // while a parent is hidden.
        if (item == nullptr || !item->GetGameObject().ActiveSelf()) {
            continue;
        }
        const ::CollectItem& goal = item->CollectItem;
        Json json = Json::object();
        // One key serves both sorts of goal; WIN_TARGET_TYPE decides which of the two enum fields
        // is read.
        json["kind"] = goal.WIN_TARGET_TYPE == ::WIN_TARGET_TYPE::TARGET
                           ? EnumUtil::ToName(goal.TARGET_TYPE)
                           : EnumUtil::ToName(goal.GRID_TYPE);
        json["n"] = goal.Number;
        goals.push_back(std::move(json));
    }
    return goals;
}

Json CellsJson(const MapManager* map) {
    Json cells = Json::array();
    if (map == nullptr) {
        return cells;
    }
    // The board's own list is reshuffled by the explosion; the layout order is stable.
    std::vector<const GridController*> sorted;
    // Copies the pointers, so sorting leaves the board's own list as it was, and drops null
    // entries that the comparison would otherwise follow.
    for (const GridController* cell : map->ListGridController) {
        if (cell != nullptr) {
            sorted.push_back(cell);
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GridController* left, const GridController* right) {
                         // X decides first, then Z: (1, 2) comes before (2, 1).
                         const GridPosition& a = left->GridData.GridPosition;
                         const GridPosition& b = right->GridData.GridPosition;
                         return a.PosX() != b.PosX() ? a.PosX() < b.PosX() : a.PosZ() < b.PosZ();
                     });
    for (const GridController* cell : sorted) {
        Json json = Json::object();
        AddCell(json, cell);
        json["type"] = GridTypeName(*cell);
        // A cell marked empty gives null even if BaseObj is still set, and so does one not marked
        // empty that has no object.
        json["piece"] =
            !cell->isEmpty && cell->BaseObj != nullptr ? PieceText(*cell->BaseObj) : Json(nullptr);
        cells.push_back(std::move(json));
    }
    return cells;
}

// Names come in the order of listPopup, shown screens only.
Json ScreensJson(const UIManager* screens) {
    Json names = Json::array();
    if (screens == nullptr) {
        return names;
    }
    for (const UIBehavior* screen : screens->listPopup) {
        if (screen != nullptr && screen->IsShown()) {
            names.push_back(screen->GetGameObject().GetName());
        }
    }
    return names;
}

}  // namespace

// m_File opens m_Path, so m_Path has to be declared before it in the class. The two links are
// shared pointers to a listener pointer: the audio and haptics wrappers hold the same link, which
// lets the destructor clear it for them too.
TraceWriter::TraceWriter(engine::World& world, std::filesystem::path path)
    : m_World(&world),
      m_Path(std::move(path)),
      m_File(m_Path, std::ios::out | std::ios::trunc | std::ios::binary),
      m_SoundLink(std::make_shared<ISoundListener*>(static_cast<ISoundListener*>(this))),
      m_VibrationLink(
          std::make_shared<IVibrationListener*>(static_cast<IVibrationListener*>(this))) {
    // A file that cannot be opened is no reason to stop: the writer signs up all the same, and
    // WriteTimed and WriteLine drop what they get.
    if (!m_File.is_open()) {
        engine::Log::Error("TraceWriter: cannot open " + m_Path.string() +
                           " for writing; no trace is written");
    }
    engine::RegisterStaticReset(&TraceWriter::DetachAll);
    // Signing up comes after the file and links are ready, because from here on callbacks can
    // arrive.
    LiveWriters().push_back(this);
    engine::Log::AddSink(this);
    EventHandler::SetPublicationObserver(this);
    AdTrace::AddListener(this);
    AnalyticsTrace::AddListener(this);
}

// Undoes the constructor's sign-ups before the members are destroyed. The links are emptied and
// not just released, since a wrapper made by WrapAudio or WrapHaptics can outlive the writer and
// still hold one.
TraceWriter::~TraceWriter() {
    AdTrace::RemoveListener(this);
    AnalyticsTrace::RemoveListener(this);
    *m_SoundLink = nullptr;
    *m_VibrationLink = nullptr;
    // There is one observer slot; if another observer has taken it since, it is left in place.
    if (EventHandler::GetPublicationObserver() == this) {
        EventHandler::SetPublicationObserver(nullptr);
    }
    engine::Log::RemoveSink(this);
    std::erase(LiveWriters(), this);
}

// Goes to WriteLine directly, so this line carries no time or frame.
void TraceWriter::WriteHeader(uint64_t seed, int level) {
    Json json = Json::object();
    json["seed"] = seed;
    json["version"] = SLIMEWELL_VERSION;
    json["level"] = level;
    WriteLine(Text(json));
}

// Works at any point of a run: whatever is not there yet gives 0, an empty list or the default
// state, so each dump has the same keys.
void TraceWriter::WriteDump() {
    const Facade* facade = Facade::Existing();
    const PlayerData* profile = Facade::CurrentPlayerData();
    const GameManager* manager = FindGameManager(facade);
    const MapManager* map = manager != nullptr ? manager->MapManager : nullptr;
    const UIManager* screens = UIManager::Existing();

    Json dump = Json::object();
    dump["state"] =
        EnumUtil::ToName(manager != nullptr ? manager->GetGAME_STATE() : ::GAME_STATE::DEFAULT);
    // A loaded level wins over the profile: with the profile at 5 and level 3 loaded, the dump
    // says 3.
    int level = profile != nullptr ? profile->GetCurrentLevel() : 0;
    if (manager != nullptr && manager->CurrentLevelData != nullptr) {
        level = manager->CurrentLevelData->Level;
    }
    dump["level"] = level;
    dump["coins"] = profile != nullptr ? profile->GetCoin() : 0;
    dump["lives"] = profile != nullptr ? profile->GetCurrentLife() : 0;
    dump["well"] = map != nullptr && map->CreatorWellController != nullptr
                       ? map->CreatorWellController->GetCurrentCreateNumber()
                       : 0;
    dump["turn"] = manager != nullptr && manager->TurnCounterController != nullptr
                       ? manager->TurnCounterController->CurrentTurn
                       : 0;
    dump["combo"] =
        map != nullptr && map->UIComboZone != nullptr ? map->UIComboZone->GetCombo() : 0;
    dump["goals"] = GoalsJson(screens);
    dump["cells"] = CellsJson(map);
    dump["screens"] = ScreensJson(screens);

    // The state is nested under one key, so WriteTimed can put the time and frame beside it as for
    // any other line.
    Json body = Json::object();
    body["dump"] = std::move(dump);
    WriteTimed(Text(body));
}

// The wrapper takes over `inner`, so the caller must use the returned object from here on.
std::unique_ptr<engine::IAudio> TraceWriter::WrapAudio(std::unique_ptr<engine::IAudio> inner) {
    return std::make_unique<TracingAudio>(std::move(inner), m_SoundLink);
}

// Passes ownership as WrapAudio does, with the vibration link.
std::unique_ptr<engine::IHaptics> TraceWriter::WrapHaptics(
    std::unique_ptr<engine::IHaptics> inner) {
    return std::make_unique<TracingHaptics>(std::move(inner), m_VibrationLink);
}

// Called as a log sink, so log lines stand in the trace in order with the events around them.
void TraceWriter::Write(const engine::LogEntry& entry) {
    Json body = Json::object();
    body["log"] = engine::LevelName(entry.Level);
    body["msg"] = entry.Message;
    WriteTimed(Text(body));
}

// The shape of "arg" follows the number of arguments: null for none, the bare value for one, an
// array for two or more. A reader can therefore not expect an array each time.
void TraceWriter::OnPublish(std::string_view name, std::span<const PublishedArg> args) {
    Json body = Json::object();
    body["ev"] = name;
    if (args.empty()) {
        body["arg"] = nullptr;
    } else if (args.size() == 1) {
        body["arg"] = ArgumentJson(args.front());
    } else {
        Json list = Json::array();
        for (const PublishedArg& arg : args) {
            list.push_back(ArgumentJson(arg));
        }
        body["arg"] = std::move(list);
    }
    WriteTimed(Text(body));
}

void TraceWriter::OnSound(std::string_view clipName) {
    Json body = Json::object();
    body["sound"] = clipName;
    WriteTimed(Text(body));
}

void TraceWriter::OnVibrate(int32_t milliseconds) {
    Json body = Json::object();
    body["vibrate"] = milliseconds;
    WriteTimed(Text(body));
}

// Two members follow the stamp here, "ad" with the kind and "what" with the subject.
void TraceWriter::OnAdTrace(std::string_view kind, std::string_view what) {
    Json body = Json::object();
    body["ad"] = kind;
    body["what"] = what;
    WriteTimed(Text(body));
}

void TraceWriter::OnAnalyticsEvent(std::string_view eventName) {
    Json body = Json::object();
    body["analytics"] = eventName;
    WriteTimed(Text(body));
}

void TraceWriter::WriteTimed(const std::string& body) {
    if (!m_File.is_open()) {
        return;
    }
    // Stored with each line, not just read, so that the stamp is still there once the world is
    // gone.
    if (m_World != nullptr) {
        m_LastGameTime = m_World->GetTime().GameTime;
        m_LastFrame = m_World->GetTime().FrameCount;
    }
    // `body` is an object text: its members follow the time and frame.
    std::string line =
        "{\"t\":" + FixedSeconds(m_LastGameTime) + ",\"f\":" + std::to_string(m_LastFrame);
    // Drops the body's opening brace and keeps its closing one: {"sound":"pop"} at 1.5 s in frame
    // 90 becomes {"t":1.500,"f":90,"sound":"pop"}. An empty object has size 2 and adds only the
    // closing brace, which avoids a trailing comma. The body must start with its brace, as the
    // compact output of Text does.
    line += body.size() > 2 ? "," + body.substr(1) : "}";
    WriteLine(line);
}

void TraceWriter::WriteLine(const std::string& line) {
    // Checked again because WriteHeader comes here without passing WriteTimed.
    if (!m_File.is_open()) {
        return;
    }
    // The file is open in binary mode, so a line ends in a single newline byte on every platform.
    // Flushing per line keeps what was written so far if the run ends abruptly.
    m_File << line << '\n';
    m_File.flush();
}

// Takes the stamp before letting the world go. A second call finds no world and leaves the stored
// values alone.
void TraceWriter::Detach() {
    if (m_World != nullptr) {
        m_LastGameTime = m_World->GetTime().GameTime;
        m_LastFrame = m_World->GetTime().FrameCount;
        m_World = nullptr;
    }
}

// Static so that it can be registered as a plain function. The writers stay in the list and keep
// writing, with their time and frame standing still.
void TraceWriter::DetachAll() {
    for (TraceWriter* writer : LiveWriters()) {
        writer->Detach();
    }
}
