#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Atlas.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "flow/GameEnums.h"

namespace engine {
class World;
}

class AssetsManager;

// The game's stand-in pictures until drawn art exists, painted in code, and the two atlases
// they are packed into: "SourceUI" (screens) and "SourceGameplay" (the board).
//
// Gameplay keys: every GRID_TYPE name (cell tiles, NONE fully transparent); every MONSTER_TYPE
// name, "_" and a level 1..MaxMonsterLevel ("SLIME_TYPE2_3"); every TARGET_TYPE name but NONE,
// "_" and a level 1..MaxTargetLevel ("ROCK_1"); the effects "Droplets", "SummonCircle",
// "VFXSlime", "VFXLevelUp", "VFXMagicAura", "Particle"; the pieces "Well" and "Bin".
// UI keys: every TARGET_TYPE and GRID_TYPE name (goal icons; the shared "NONE" is an empty
// frame), "Star1".."Star5" (level badges), "Button", "ButtonGreen", "ButtonRed", "ButtonBlue",
// "Panel", "PanelDark", "TopBar", "Coin", "Heart", "Hand" (its pivot on the fingertip),
// "FocusFrame", "IconHome", "IconFlag", "IconClose", "IconPlus", "IconAd", "Backdrop", "Logo".
//
// Pieces that stand on a cell (slimes, targets, the well, the bin) have their pivot where they
// touch the ground (GroundPivot); everything else pivots on its centre. All pictures but the
// tiles and the backdrop have transparent backgrounds.
//
// The pixels are painted and packed once per process and shared read-only (they are the same
// for every world); each world gets its own atlases and textures, copied from them. As a
// component, this is the owner of one world's two atlases.
class PlaceholderArt final : public engine::Component {
public:
    static constexpr int MaxMonsterLevel = 5;
    static constexpr int MaxTargetLevel = 3;
    static constexpr int StarBadgeCount = 5;

    static constexpr int TileSize = 128;
    static constexpr int PieceSize = 128;
    static constexpr int IconSize = 96;
    static constexpr int ButtonWidth = 256;
    static constexpr int ButtonHeight = 96;
    static constexpr int PanelSize = 256;
    static constexpr int BackdropWidth = 64;
    static constexpr int BackdropHeight = 256;
    static constexpr int LogoSize = 256;

    // Fraction of a standing piece's size, from its bottom-left corner, where it meets the ground.
    static constexpr glm::vec2 GroundPivot{0.5f, 0.125f};

    static constexpr std::string_view UIAtlasName = "SourceUI";
    static constexpr std::string_view GameplayAtlasName = "SourceGameplay";

    struct Atlases {
        std::unique_ptr<engine::Atlas> SourceUI;
        std::unique_ptr<engine::Atlas> SourceGameplay;
    };

    // Fresh atlases (new textures) holding the shared pictures.
    [[nodiscard]] static Atlases BuildAtlases();
    // "SLIME_TYPE3_2": the value's name, "_" and the level in decimal.
    [[nodiscard]] static std::string LevelKey(std::string_view name, int level);

    // Builds the "AssetsManager" root object of the world: this holder with fresh atlases and
    // the AssetsManager pointing at them. Once per world.
    static AssetsManager& InstallAssets(engine::World& world);

    PlaceholderArt();
    [[nodiscard]] engine::Atlas& SourceUI() const { return *m_Atlases.SourceUI; }
    [[nodiscard]] engine::Atlas& SourceGameplay() const { return *m_Atlases.SourceGameplay; }

    // --- the pictures, each painted into a new image ---
    // A cell of `type`, TileSize square; opaque but NONE (a hole: fully transparent).
    [[nodiscard]] static engine::Image Tile(GRID_TYPE type);
    // A slime of `type` that grows with `level` (1..MaxMonsterLevel) and wears `level` stars.
    [[nodiscard]] static engine::Image Slime(MONSTER_TYPE type, int level);
    // A target of `type` at `level` (1..MaxTargetLevel); NONE is blank.
    [[nodiscard]] static engine::Image Target(TARGET_TYPE type, int level);
    // The goal icon of a target type (its last level, IconSize square); NONE is an empty frame.
    [[nodiscard]] static engine::Image TargetIcon(TARGET_TYPE type);
    // The level badge of a special slime: a star carrying the digit `level`.
    [[nodiscard]] static engine::Image StarBadge(int level);

    [[nodiscard]] static engine::Image Droplet();
    [[nodiscard]] static engine::Image SummonCircle();
    [[nodiscard]] static engine::Image SlimeBlob();
    [[nodiscard]] static engine::Image LevelUpArrow();
    [[nodiscard]] static engine::Image MagicAura();
    [[nodiscard]] static engine::Image Particle();
    [[nodiscard]] static engine::Image Well();
    [[nodiscard]] static engine::Image Bin();

    // A button face of `base` colour: rounded, lit from the top, with a darker lip below.
    [[nodiscard]] static engine::Image Button(engine::Color32 base);
    [[nodiscard]] static engine::Image Panel(bool dark);
    [[nodiscard]] static engine::Image TopBar();
    [[nodiscard]] static engine::Image Coin();
    [[nodiscard]] static engine::Image Heart();
    // A pointing hand, the fingertip at the top.
    [[nodiscard]] static engine::Image Hand();
    [[nodiscard]] static engine::Image FocusFrame();
    // A combo meter mark, empty and lit.
    [[nodiscard]] static engine::Image ComboMark();
    [[nodiscard]] static engine::Image ComboMarkLit();
    [[nodiscard]] static engine::Image IconHome();
    [[nodiscard]] static engine::Image IconFlag();
    [[nodiscard]] static engine::Image IconClose();
    [[nodiscard]] static engine::Image IconPlus();
    [[nodiscard]] static engine::Image IconAd();
    [[nodiscard]] static engine::Image Backdrop();
    [[nodiscard]] static engine::Image Logo();

private:
    Atlases m_Atlases;
};
