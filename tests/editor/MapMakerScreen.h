#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/MapMakerTemplates.h"
#include "editor/DrawItem.h"
#include "editor/LevelEditor.h"
#include "editor/MapMakerGrid.h"
#include "editor/MapMakerSettings.h"
#include "editor/pfb_MapMaker.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextField.h"
#include "flow/level/LevelConfig.h"
#include "support/TestWorld.h"

// The first world with the map maker screen over it, touched only through the pointer queue and
// the keyboard queue, the way the designer's mouse and keys reach it.
class MapMakerScreen {
public:
    // The screen copied straight from its template and given a copy of `level` to edit (no
    // file behind it; none for null), built on the first frame.
    static std::unique_ptr<MapMakerScreen> OnLevel(const LevelConfig* level) {
        auto screen = std::unique_ptr<MapMakerScreen>(new MapMakerScreen(TestWorld::Options{}));
        if (level != nullptr) {
            screen->m_Level = std::make_unique<LevelConfig>(*level);
        }
        engine::World& world = screen->World();
        const engine::Prefab* prefab =
            world.GetResources().FindPrefab(std::string(LevelEditor::TemplateName));
        EXPECT_NE(prefab, nullptr);
        if (prefab != nullptr) {
            engine::GameObject& copy = world.Instantiate(*prefab);
            screen->m_MapMaker = copy.GetComponent<pfb_MapMaker>();
            screen->m_MapMaker->LevelConfig = screen->m_Level.get();
        }
        screen->m_World.Frame();
        return screen;
    }

    static std::unique_ptr<MapMakerScreen> OnLevel(const LevelConfig& level) {
        return OnLevel(&level);
    }

    // The whole editor opened on a level file of the data folder `dataRoot`.
    static std::unique_ptr<MapMakerScreen> Editing(const std::filesystem::path& dataRoot,
                                                   const LevelEditorSettings& settings) {
        TestWorld::Options options;
        options.DataRoot = dataRoot;
        auto screen = std::unique_ptr<MapMakerScreen>(new MapMakerScreen(options));
        screen->m_Editor = LevelEditor::Open(screen->World(), settings);
        EXPECT_NE(screen->m_Editor, nullptr);
        if (screen->m_Editor != nullptr) {
            screen->m_MapMaker = &screen->m_Editor->MapMaker();
        }
        screen->m_World.Frame();
        return screen;
    }

    [[nodiscard]] TestWorld& Test() { return m_World; }
    [[nodiscard]] engine::World& World() { return m_World.World(); }
    [[nodiscard]] pfb_MapMaker& MapMaker() { return *m_MapMaker; }
    [[nodiscard]] LevelEditor& Editor() { return *m_Editor; }
    // The description given to OnLevel.
    [[nodiscard]] LevelConfig& Level() { return *m_Level; }

    [[nodiscard]] MapMakerGrid& Cell(int x, int z) {
        MapMakerGrid* cell = m_MapMaker->FindCell(x, z);
        EXPECT_NE(cell, nullptr) << "no cell button at (" << x << ", " << z << ")";
        return *cell;
    }
    [[nodiscard]] DrawItem& Brush(std::string_view name) {
        for (DrawItem* item : m_MapMaker->Palette()) {
            if (item->Name() == name) {
                return *item;
            }
        }
        ADD_FAILURE() << "no brush " << name;
        return *m_MapMaker->Palette().front();
    }

    // Where an interface object is drawn, in screen pixels, as the next touch step sees it.
    [[nodiscard]] glm::vec2 CentreOf(const engine::GameObject& object) {
        engine::ui::LayoutGroup::ApplyAll(World());
        return engine::ui::RectTransform::PlacementOf(object).Screen.Center();
    }
    [[nodiscard]] glm::vec2 CentreOf(const engine::Component& component) {
        return CentreOf(component.GetGameObject());
    }

    void Press(glm::vec2 at) {
        World().GetInput().Push({engine::PointerPhase::DOWN, at, 0});
        m_World.Frame();
    }
    void MoveTo(glm::vec2 at) {
        World().GetInput().Push({engine::PointerPhase::MOVE, at, 0});
        m_World.Frame();
    }
    void Release(glm::vec2 at) {
        World().GetInput().Push({engine::PointerPhase::UP, at, 0});
        m_World.Frame();
    }
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }
    void Tap(const engine::Component& component) { Tap(CentreOf(component)); }
    void TapCell(int x, int z) { Tap(Cell(x, z)); }
    void TapBrush(std::string_view name) { Tap(Brush(name)); }
    // A stroke through the points: down on the first, a move to each next one, up on the last.
    void Stroke(const std::vector<glm::vec2>& points) {
        Press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            MoveTo(points[i]);
        }
        Release(points.back());
    }

    // Taps the field, clears it, types `text` and presses Return.
    void TypeInto(engine::ui::TextField& field, const std::string& text) {
        Tap(field);
        EXPECT_TRUE(field.IsFocused());
        for (std::size_t i = 0; i < 4; ++i) {
            World().GetInput().PushText({engine::TextEvent::Kind::BACKSPACE, {}});
        }
        World().GetInput().PushText({engine::TextEvent::Kind::TEXT, text});
        World().GetInput().PushText({engine::TextEvent::Kind::SUBMIT, {}});
        m_World.Frame();
    }
    // Taps the cell's level field, clears it and types `text`.
    void TypeLevel(int x, int z, const std::string& text) {
        TypeInto(*Cell(x, z).LevelField, text);
    }

    // The level's number fields and their step buttons.
    [[nodiscard]] MapMakerSettings& Settings() {
        MapMakerSettings* settings = m_MapMaker->GetGameObject().GetComponent<MapMakerSettings>();
        EXPECT_NE(settings, nullptr);
        return *settings;
    }
    [[nodiscard]] MapMakerSettings::Row& SettingRow(MapMakerSettings::Setting setting) {
        return Settings().RowOf(setting);
    }
    void TypeSetting(MapMakerSettings::Setting setting, const std::string& text) {
        TypeInto(*SettingRow(setting).Field, text);
    }
    // Ctrl+Z, as the keyboard sends it.
    void Undo() { PressKey("Ctrl+Z"); }

    void PressKey(const std::string& name) {
        World().GetInput().PushKey({name});
        m_World.Frame();
    }

private:
    explicit MapMakerScreen(const TestWorld::Options& options) : m_World(options) {
        RegisterMapMakerTemplates(World());
        m_World.Frame();  // the game's screens and pools come into being
    }

    // Declared before the world: the screen refers to it until the world is gone.
    std::unique_ptr<LevelConfig> m_Level;
    TestWorld m_World;
    pfb_MapMaker* m_MapMaker = nullptr;
    LevelEditor* m_Editor = nullptr;
};

// A record of a level, for building and comparing levels.
inline MapTargetData Record(int x, int z, GRID_TYPE gridType, TARGET_TYPE targetType,
                            int levelTarget = 1) {
    return {GridPosition(x, z), gridType, targetType, levelTarget};
}

// The records of every cell button, in the screen's cell order.
inline std::vector<MapTargetData> CellRecords(pfb_MapMaker& mapMaker) {
    std::vector<MapTargetData> records;
    for (const MapMakerGrid* cell : mapMaker.ListMapMakerGrid) {
        records.push_back(cell->MapTargetData);
    }
    return records;
}

// A level of this size with these records and no goal list.
inline LevelConfig LevelOf(int width, int height, std::vector<MapTargetData> records = {}) {
    LevelConfig config;
    config.LevelData.Level = 7;
    config.LevelData.Width = width;
    config.LevelData.Height = height;
    config.LevelData.CreateNumber = 25;
    config.LevelData.ListMapTargetData = std::move(records);
    return config;
}
