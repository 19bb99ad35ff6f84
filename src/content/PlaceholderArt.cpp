/*
 * Paints the game's pictures in code, packs them into a gameplay atlas and an interface atlas, and
 * gives each world its own copy of both. The gameplay pictures are painted first, because the goal
 * icons among the interface pictures are shrunk from them. Painting and packing run once, on first
 * use, and the result is kept as plain page images and sprite entries. Building a world's atlases
 * then only replays those entries. The component made for a world holds its atlases, and the
 * assets manager beside it on the same object points at them.
 */
#include "content/PlaceholderArt.h"

#include <string>
#include <utility>

#include "content/ImagePainter.h"
#include "content/PlaceholderArtStyle.h"
#include "engine/AtlasBuilder.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/AssetsManager.h"
#include "foundation/EnumUtil.h"

namespace {

using engine::Color32;
using engine::Image;
// One picture on its way into an atlas.
struct Picture {
    std::string Key;
    Image Pixels;
    // Fractions of the picture's size, measured from its bottom-left corner; the default is the
    // centre.
    glm::vec2 Pivot{0.5f, 0.5f};
};

// Ground is measured down from the top of the design square while a pivot counts up from the
// bottom, hence the subtraction from 1. Changing one constant without the other stops the build
// instead of leaving pieces floating or sunk.
static_assert(PlaceholderArt::GroundPivot.y ==
                  1.0f - PlaceholderArtStyle::Ground / PlaceholderArtStyle::Design,
              "standing pieces pivot on the ground line they are drawn on");

// Big enough that each atlas packs into one page; pages are trimmed to what they use.
constexpr int kPageSize = 2048;

std::vector<Picture> PaintGameplay() {
    std::vector<Picture> pictures;
    for (const GRID_TYPE type : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        // The bare type name is the key, NONE included; the goal icons look tiles up under the
        // same name.
        pictures.push_back({std::string(EnumUtil::ToName(type)), PlaceholderArt::Tile(type)});
    }
    for (const MONSTER_TYPE type : EnumUtil::FromEnumToArray<MONSTER_TYPE>()) {
        for (int level = 1; level <= PlaceholderArt::MaxMonsterLevel; ++level) {
            // Levels count from 1, so the first slime's key is "SLIME_1". The ground pivot puts
            // the sprite's origin at its feet.
            pictures.push_back({PlaceholderArt::LevelKey(EnumUtil::ToName(type), level),
                                PlaceholderArt::Slime(type, level), PlaceholderArt::GroundPivot});
        }
    }
    for (const TARGET_TYPE type : EnumUtil::FromEnumToArray<TARGET_TYPE>()) {
        // NONE has no standing piece; its empty frame is painted with the interface pictures
        // instead.
        if (type == TARGET_TYPE::NONE) {
            continue;
        }
        for (int level = 1; level <= PlaceholderArt::MaxTargetLevel; ++level) {
            pictures.push_back({PlaceholderArt::LevelKey(EnumUtil::ToName(type), level),
                                PlaceholderArt::Target(type, level), PlaceholderArt::GroundPivot});
        }
    }
    // Effects keep the centre pivot, while the well and the bin below stand on the ground like the
    // pieces. The keys are looked up by name elsewhere, as the monster templates do with
    // "VFXLevelUp", so a rename must be made in both places.
    pictures.push_back({"Droplets", PlaceholderArt::Droplet()});
    pictures.push_back({"SummonCircle", PlaceholderArt::SummonCircle()});
    pictures.push_back({"VFXSlime", PlaceholderArt::SlimeBlob()});
    pictures.push_back({"VFXLevelUp", PlaceholderArt::LevelUpArrow()});
    pictures.push_back({"VFXMagicAura", PlaceholderArt::MagicAura()});
    pictures.push_back({"Particle", PlaceholderArt::Particle()});
    pictures.push_back({"Well", PlaceholderArt::Well(), PlaceholderArt::GroundPivot});
    pictures.push_back({"Bin", PlaceholderArt::Bin(), PlaceholderArt::GroundPivot});
    return pictures;
}

// Painters of the interface pictures other than goal icons and badges, by key.
struct InterfacePainter {
    std::string_view Key;
    // A plain function pointer without arguments, so painters that need a colour or a flag get a
    // small wrapper below.
    Image (*Paint)();
};

Image NeutralButton() {
    return PlaceholderArt::Button({226, 230, 238, 255});
}
Image GreenButton() {
    return PlaceholderArt::Button({92, 190, 74, 255});
}
Image RedButton() {
    return PlaceholderArt::Button({228, 80, 70, 255});
}
Image BlueButton() {
    return PlaceholderArt::Button({72, 140, 230, 255});
}
Image LightPanel() {
    return PlaceholderArt::Panel(false);
}
Image DarkPanel() {
    return PlaceholderArt::Panel(true);
}

constexpr InterfacePainter kInterface[] = {
    {"Button", NeutralButton},
    {"ButtonGreen", GreenButton},
    {"ButtonRed", RedButton},
    {"ButtonBlue", BlueButton},
    {"Panel", LightPanel},
    {"PanelDark", DarkPanel},
    {"TopBar", PlaceholderArt::TopBar},
    {"Coin", PlaceholderArt::Coin},
    {"Heart", PlaceholderArt::Heart},
    {"Hand", PlaceholderArt::Hand},
    {"FocusFrame", PlaceholderArt::FocusFrame},
    {"ComboMark", PlaceholderArt::ComboMark},
    {"ComboMarkLit", PlaceholderArt::ComboMarkLit},
    {"IconHome", PlaceholderArt::IconHome},
    {"IconFlag", PlaceholderArt::IconFlag},
    {"IconClose", PlaceholderArt::IconClose},
    {"IconPlus", PlaceholderArt::IconPlus},
    {"IconAd", PlaceholderArt::IconAd},
    {"Backdrop", PlaceholderArt::Backdrop},
    {"Logo", PlaceholderArt::Logo},
};

// The fingertip of the tutorial hand, from the picture's bottom-left corner.
constexpr glm::vec2 kHandPivot{40.0f / 96.0f, 1.0f - 8.0f / 96.0f};

// Searches in order and returns a resized copy of the first picture with this key, leaving the
// original untouched for its own atlas.
Image IconOf(const std::vector<Picture>& pictures, std::string_view key) {
    for (const Picture& picture : pictures) {
        if (picture.Key == key) {
            return ImagePainter::Resized(picture.Pixels, PlaceholderArt::IconSize,
                                         PlaceholderArt::IconSize);
        }
    }
    // An unknown key gives a default-made image and no error, so a key spelled differently from
    // the one in PaintGameplay shows up only in the icon.
    return {};
}

// `board` is the gameplay atlas's pictures, which the goal icons are made from.
std::vector<Picture> PaintInterface(const std::vector<Picture>& board) {
    std::vector<Picture> pictures;
    // TARGET_TYPE and GRID_TYPE share the name NONE: the target's empty frame takes it.
    // Goal icons are the board's own pictures made smaller (targets at their last level).
    for (const TARGET_TYPE type : EnumUtil::FromEnumToArray<TARGET_TYPE>()) {
        const std::string name(EnumUtil::ToName(type));
        // The key is the bare name without a level: the icon "ROCK" is made from the board picture
        // "ROCK_" plus the highest target level.
        pictures.push_back({name, type == TARGET_TYPE::NONE
                                      ? PlaceholderArt::TargetIcon(type)
                                      : IconOf(board, PlaceholderArt::LevelKey(
                                                          name, PlaceholderArt::MaxTargetLevel))});
    }
    for (const GRID_TYPE type : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        // The target loop has already added a picture under NONE, and a second one would repeat
        // the key.
        if (type != GRID_TYPE::NONE) {
            const std::string name(EnumUtil::ToName(type));
            pictures.push_back({name, IconOf(board, name)});
        }
    }
    for (int level = 1; level <= PlaceholderArt::StarBadgeCount; ++level) {
        pictures.push_back({"Star" + std::to_string(level), PlaceholderArt::StarBadge(level)});
    }
    for (const InterfacePainter& entry : kInterface) {
        // Only the hand is placed by its fingertip, at about (0.42, 0.92) of its size: 40 of 96
        // pixels from the left and 8 of 96 down from the top.
        const glm::vec2 pivot = entry.Key == "Hand" ? kHandPivot : glm::vec2(0.5f, 0.5f);
        pictures.push_back({std::string(entry.Key), entry.Paint(), pivot});
    }
    return pictures;
}

// An atlas as packed once: its page images and where each sprite sits on them. Each world
// gets its own atlas made from copies of these, which is a plain memory copy.
struct PackedAtlas {
    struct Entry {
        std::string Key;
        // An index into Pages rather than a texture pointer, so the entry stays valid for any
        // atlas rebuilt from these pages.
        std::size_t Page = 0;
        engine::PixelRect Rect;
        glm::vec2 Pivot{0.5f, 0.5f};
    };
    std::vector<Image> Pages;
    std::vector<Entry> Sprites;
};

// Takes the pictures by value and empties them into the builder. The atlas it builds is temporary:
// its pages and sprite places are copied out before it is destroyed on return.
PackedAtlas Pack(std::vector<Picture> pictures, std::string_view name) {
    engine::AtlasBuilder builder(kPageSize);
    for (Picture& picture : pictures) {
        builder.Add(std::move(picture.Key), std::move(picture.Pixels), picture.Pivot);
    }
    const std::unique_ptr<engine::Atlas> atlas = builder.Build(std::string(name));
    PackedAtlas packed;
    for (std::size_t i = 0; i < atlas->PageCount(); ++i) {
        packed.Pages.push_back(atlas->GetPage(i)->GetImage());
    }
    for (const engine::Sprite* sprite : atlas->Sprites()) {
        std::size_t page = 0;
        // Finds the sprite's page by comparing textures. The last page is taken without a
        // comparison, so with a single page the loop never runs and the index stays 0.
        while (page + 1 < atlas->PageCount() && atlas->GetPage(page) != sprite->GetTexture()) {
            ++page;
        }
        packed.Sprites.push_back({sprite->GetName(), page, sprite->GetRect(), sprite->GetPivot()});
    }
    return packed;
}

// Rebuilds an atlas without painting or packing. Pages go in first and in their packed order,
// because the sprites refer to them by index.
std::unique_ptr<engine::Atlas> Unpack(const PackedAtlas& packed, std::string_view name) {
    auto atlas = std::make_unique<engine::Atlas>(std::string(name));
    for (const Image& page : packed.Pages) {
        atlas->AddPage(page);
    }
    for (const PackedAtlas::Entry& entry : packed.Sprites) {
        atlas->AddSprite(entry.Key, entry.Page, entry.Rect, entry.Pivot);
    }
    return atlas;
}

struct PackedArt {
    PackedAtlas SourceUI;
    PackedAtlas SourceGameplay;
};

// Painted and packed once per process: the same pixels serve every world, and tests build many
// worlds. Nothing here changes after it is made, so no world can leave state in it for the next.
const PackedArt& Packed() {
    // A static local is initialised once, on the first call, even if several threads arrive
    // together.
    static const PackedArt art = [] {
        std::vector<Picture> board = PaintGameplay();
        // Must come before the board is moved into Pack below, since the icons are read from its
        // pictures.
        std::vector<Picture> screens = PaintInterface(board);
        return PackedArt{Pack(std::move(screens), PlaceholderArt::UIAtlasName),
                         Pack(std::move(board), PlaceholderArt::GameplayAtlasName)};
    }();
    return art;
}

}  // namespace

// Joins name and level with an underscore, so "ROCK" and 2 give "ROCK_2". Painting and icon lookup
// both build their keys here, which keeps them matching.
std::string PlaceholderArt::LevelKey(std::string_view name, int level) {
    return std::string(name) + "_" + std::to_string(level);
}

// The first call in the process pays for painting and packing; later calls only copy the stored
// result. The caller owns the new atlases.
PlaceholderArt::Atlases PlaceholderArt::BuildAtlases() {
    Atlases atlases;
    atlases.SourceUI = Unpack(Packed().SourceUI, UIAtlasName);
    atlases.SourceGameplay = Unpack(Packed().SourceGameplay, GameplayAtlasName);
    return atlases;
}

PlaceholderArt::PlaceholderArt() : m_Atlases(BuildAtlases()) {}

// Puts the art and the assets manager on one new object. The art is added first because its
// constructor builds the atlases whose addresses the manager is given, and it has to stay alive as
// long as they are used.
AssetsManager& PlaceholderArt::InstallAssets(engine::World& world) {
    engine::GameObject& object = world.CreateObject("AssetsManager");
    const auto& art = object.AddComponent<PlaceholderArt>();
    auto& assets = object.AddComponent<AssetsManager>();
    assets.SourceUI = &art.SourceUI();
    assets.SourceGameplay = &art.SourceGameplay();
    return assets;
}
