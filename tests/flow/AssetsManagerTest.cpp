/*
 * Checks that sprites are looked up by name in two separate atlases, and that the atlases live and
 * die with the object holding them. The fixture gives each test an empty world, and all tests but
 * one then install the baked art and work through the AssetsManager this returns. Warnings are
 * read from the same world's log after the lookups, so what a test logs earlier can affect its
 * counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/BakedArt.h"
#include "engine/Atlas.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "flow/AssetsManager.h"
#include "support/TestWorld.h"

namespace {

// A world without the first world's objects, where each test installs the art itself.
class AssetsManagerTest : public ::testing::Test {
protected:
    // The options come from a static function because this initialiser runs while the fixture is
    // still being built.
    TestWorld m_Test{EmptyWorld()};

    static TestWorld::Options EmptyWorld() {
        TestWorld::Options options;
        options.BuildFirstWorld = false;
        return options;
    }

    [[nodiscard]] engine::World& World() { return m_Test.World(); }
    [[nodiscard]] engine::LogCapture& Log() { return m_Test.Log(); }
};

// The name of the atlas page a sprite is cut from ("SourceUI#0").
std::string PageOf(const engine::Sprite* sprite) {
    // A null sprite or texture gives an empty name, so a failed lookup shows up as a failed
    // comparison instead of a crash.
    return sprite != nullptr && sprite->GetTexture() != nullptr ? sprite->GetTexture()->GetName()
                                                                : std::string();
}

TEST_F(AssetsManagerTest, LooksEachKeyUpInItsOwnAtlas) {
    const AssetsManager& assets = BakedArt::InstallAssets(World());

    const engine::Sprite* badge = assets.GetSpriteUI("Star2");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetName(), "Star2");
    EXPECT_EQ(PageOf(badge), "SourceUI#0");

    const engine::Sprite* cell = assets.GetSpriteGameplay("POISONED");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetName(), "POISONED");
    EXPECT_EQ(PageOf(cell), "SourceGameplay#0");

    // Same name, different atlas, different picture: the cell tile and its goal icon.
    const engine::Sprite* icon = assets.GetSpriteUI("POISONED");
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, cell);
}

// The same missing key is asked for twice but may be logged only once. The other atlas still gets
// a warning of its own, so one report does not silence the next.
TEST_F(AssetsManagerTest, KeyOfTheOtherAtlasFindsNothingAndWarnsOnce) {
    const AssetsManager& assets = BakedArt::InstallAssets(World());

    EXPECT_EQ(assets.GetSpriteGameplay("Star2"), nullptr);
    EXPECT_EQ(assets.GetSpriteGameplay("Star2"), nullptr);
    EXPECT_EQ(assets.GetSpriteUI("SLIME_1"), nullptr);

    EXPECT_EQ(Log().Count(engine::LogLevel::WARNING, "Sprite not found: Star2 in SourceGameplay"),
              1);
    EXPECT_EQ(Log().Count(engine::LogLevel::WARNING, "Sprite not found: SLIME_1 in SourceUI"), 1);
}

TEST_F(AssetsManagerTest, WithoutAtlasesEveryLookupFindsNothingQuietly) {
    engine::GameObject& object = World().CreateObject("Bare");
    const auto& assets = object.AddComponent<AssetsManager>();
    // Drops anything logged while the object was set up, so the final check sees only what the two
    // lookups write.
    Log().Clear();

    EXPECT_EQ(assets.GetSpriteUI("Star1"), nullptr);
    EXPECT_EQ(assets.GetSpriteGameplay("NORMAL"), nullptr);
    EXPECT_TRUE(Log().Entries().empty());
}

TEST_F(AssetsManagerTest, InstallMakesOneRootObjectOwningBothAtlases) {
    AssetsManager& assets = BakedArt::InstallAssets(World());

    engine::GameObject& object = assets.GetGameObject();
    EXPECT_EQ(object.GetName(), "AssetsManager");
    EXPECT_EQ(object.GetParent(), nullptr);
    const auto* art = object.GetComponent<BakedArt>();
    ASSERT_NE(art, nullptr);
    // Addresses are compared, so the manager must point at the very atlases held by the BakedArt
    // beside it, not at equal copies.
    EXPECT_EQ(assets.SourceUI, &art->SourceUI());
    EXPECT_EQ(assets.SourceGameplay, &art->SourceGameplay());
    EXPECT_EQ(assets.SourceUI->GetName(), "SourceUI");
    EXPECT_EQ(assets.SourceGameplay->GetName(), "SourceGameplay");
}

TEST_F(AssetsManagerTest, SpritesGoWithTheirHolder) {
    AssetsManager& assets = BakedArt::InstallAssets(World());
    // The weak handle can be asked after the sprite is gone, where a plain pointer would dangle.
    const engine::Weak<const engine::Sprite> heart = assets.GetSpriteUI("Heart");
    ASSERT_NE(heart.Get(), nullptr);

    World().Destroy(assets.GetGameObject());
    // One frame passes between the destroy request and the check, so the test does not depend on
    // Destroy acting at once.
    m_Test.Frame();

    EXPECT_EQ(heart.Get(), nullptr);
}

}  // namespace
