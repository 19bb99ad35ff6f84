#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

// The names the game looks its pictures up by, in its two atlases: "SourceUI" (screens) and
// "SourceGameplay" (the board). The pictures themselves are files an artist changes, under
// data/art/ (see its README); the build bakes them into the atlases' pages.
//
// Gameplay keys: every GRID_TYPE name (cell tiles, NONE fully transparent); every MONSTER_TYPE
// name, "_" and a level 1..MaxMonsterLevel ("SLIME_TYPE2_3"); every TARGET_TYPE name but NONE,
// "_" and a level 1..MaxTargetLevel ("ROCK_1"); the effects "Droplets", "SummonCircle",
// "VFXSlime", "VFXLevelUp", "VFXMagicAura", "Particle", "HintGlow"; the pieces "Well" and "Bin".
// UI keys: every TARGET_TYPE and GRID_TYPE name (goal icons; the shared "NONE" is an empty
// frame), "Star1".."Star5" (a slime's level badge), "Button", "ButtonGreen", "ButtonRed",
// "ButtonBlue", "ButtonGrey", "Panel", "PanelDark", "TopBar", "Coin", "Heart", "Hand" (its pivot
// on the fingertip), "FocusFrame", "ComboMark", "ComboMarkLit", "IconHome", "IconFlag",
// "IconClose", "IconPlus", "IconAd", "Backdrop", "Logo", "Tick", "Trophy", "NumberPlate",
// "RatingStar" and "RatingStarEmpty" (a star of a won level's rating, earned and not).
//
// Pieces that stand on a cell (slimes, targets, the well, the bin) have their pivot where they
// touch the ground (GroundPivot); everything else pivots on its centre.
struct ArtKeys {
    static constexpr int MaxMonsterLevel = 5;
    static constexpr int MaxTargetLevel = 3;
    static constexpr int StarBadgeCount = 5;

    // Fraction of a standing piece's size, from its bottom-left corner, where it meets the ground.
    static constexpr glm::vec2 GroundPivot{0.5f, 0.125f};

    static constexpr std::string_view UIAtlasName = "SourceUI";
    static constexpr std::string_view GameplayAtlasName = "SourceGameplay";

    // "SLIME_TYPE3_2": the value's name, "_" and the level in decimal.
    [[nodiscard]] static std::string LevelKey(std::string_view name, int level) {
        return std::string(name) + "_" + std::to_string(level);
    }
};
