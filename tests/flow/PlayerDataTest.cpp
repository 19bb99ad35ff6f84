/*
 * Checks how the player profile and the preference store stay in step: what is read when a world
 * is built, what each setter writes back, and when the time stamp is stored. Tests that need
 * existing data seed the store through the world's options, so the values are there before the
 * profile reads them. Most then compare the profile's getter with the raw key in the store, and
 * some also count writes to catch needless ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "foundation/SysTime.h"
#include "meta/HomeScreen.h"
#include "support/TestWorld.h"

namespace {

// An empty store must give usable defaults without being filled with them. Only the bundle version
// is written, so the other keys stay absent until something sets them.
TEST(PlayerDataTest, FirstRunLoadsDefaultsAndWritesOnlyTheBundleVersion) {
    TestWorld::Options firstRun;
    firstRun.TutorialDone = false;
    TestWorld world(firstRun);
    const PlayerData& profile = *world.Root()->PlayerData;
    EXPECT_EQ(profile.GetGameObject().GetName(), "PlayerData");
    EXPECT_EQ(profile.GetCoin(), 100);
    EXPECT_EQ(profile.GetCurrentLevel(), 1);
    EXPECT_EQ(profile.GetCurrentLife(), 5);
    EXPECT_EQ(profile.GetSoundState(), 1);
    EXPECT_EQ(profile.GetMusicState(), 1);
    EXPECT_EQ(profile.GetVibrateState(), 1);
    EXPECT_EQ(profile.GetDoTut01(), -1);
    EXPECT_EQ(profile.GetLifeTotalSecondRemain(), 0);
    EXPECT_TRUE(profile.HintsOn());
    EXPECT_FALSE(profile.ReducedMotion());
    EXPECT_EQ(profile.GetTotalStars(), 0);
    EXPECT_EQ(profile.GetLevelStars(1), 0);
    // The moment of loading differs from run to run, so the test only asks that the text decodes
    // as a stamp.
    EXPECT_TRUE(SysTime::DecodeToLocalTicks(profile.GetSysTime()).has_value())
        << "without a stored stamp the field holds the moment of loading";

    // One write in total, together with the key found next, means that the version was that write.
    // The time stamp seen above lives in the profile only.
    EXPECT_EQ(world.Preferences().WriteCount(), 1);
    EXPECT_TRUE(world.Preferences().HasKey("BundleVersion"));
    EXPECT_FALSE(world.Preferences().HasKey("SysTime"));
}

TEST(PlayerDataTest, ReturningPlayerGetsStoredValuesUnclampedAndBundleVersionIsKept) {
    TestWorld::Options options;
    options.SeedPreferences = [](engine::MemoryPreferenceStore& store) {
        store.SetString("BundleVersion", "0.0.1");
        store.SetInt("Coin", 2345);
        store.SetInt("CurrentLevel", 17);
        // Nine is above the five that SetCurrentLife allows, which shows that loading skips the
        // setter's clamp.
        store.SetInt("CurrentLife", 9);
        store.SetInt("SoundState", 0);
        store.SetInt("DoTut01", 1);
        store.SetString("SysTime", "-8584500000000000000");
        store.SetInt("LTSR", 420);
        // Seeding counts as writing too. Without this reset the zero expected below would also
        // cover the seeds and the test would fail.
        store.ResetWriteCount();
    };
    TestWorld world(options);
    const PlayerData& profile = *world.Root()->PlayerData;
    EXPECT_EQ(profile.GetCoin(), 2345);
    EXPECT_EQ(profile.GetCurrentLevel(), 17);
    EXPECT_EQ(profile.GetCurrentLife(), 9) << "lives are taken as stored";
    EXPECT_EQ(profile.GetSoundState(), 0);
    EXPECT_EQ(profile.GetMusicState(), 1);
    EXPECT_EQ(profile.GetDoTut01(), 1);
    EXPECT_EQ(profile.GetSysTime(), "-8584500000000000000");
    EXPECT_EQ(profile.GetLifeTotalSecondRemain(), 420);
    // A version is already stored, so loading has nothing to write, and the old text stays as it
    // was.
    EXPECT_EQ(world.Preferences().WriteCount(), 0);
    EXPECT_EQ(world.Preferences().GetString("BundleVersion", ""), "0.0.1");
}

TEST(PlayerDataTest, EverySetterStoresUnderItsKey) {
    TestWorld world;
    PlayerData& profile = *world.Root()->PlayerData;
    // Each row pairs a key with the setter and getter that must share it, held as member pointers
    // so that one loop serves them all. Coin -40 and music state 3 must come back unchanged, while
    // the life count of 3 lies inside its clamped range.
    struct Case {
        const char* key;
        void (PlayerData::*set)(int32_t);
        int32_t (PlayerData::*get)() const;
        int32_t value;
    } cases[] = {
        {"Coin", &PlayerData::SetCoin, &PlayerData::GetCoin, -40},
        {"CurrentLevel", &PlayerData::SetCurrentLevel, &PlayerData::GetCurrentLevel, 42},
        {"SoundState", &PlayerData::SetSoundState, &PlayerData::GetSoundState, 0},
        {"MusicState", &PlayerData::SetMusicState, &PlayerData::GetMusicState, 3},
        {"VibrateState", &PlayerData::SetVibrateState, &PlayerData::GetVibrateState, 0},
        {"DoTut01", &PlayerData::SetDoTut01, &PlayerData::GetDoTut01, 1},
        {"LTSR", &PlayerData::SetLifeTotalSecondRemain, &PlayerData::GetLifeTotalSecondRemain,
         1799},
        {"CurrentLife", &PlayerData::SetCurrentLife, &PlayerData::GetCurrentLife, 3},
        {"HintState", &PlayerData::SetHintState, &PlayerData::GetHintState, 0},
        {"ReducedMotion", &PlayerData::SetReducedMotionState, &PlayerData::GetReducedMotionState,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Taken anew for each row, since the rows share one world and every earlier setter has
        // already raised the count.
        const int writesBefore = world.Preferences().WriteCount();
        (profile.*c.set)(c.value);
        EXPECT_EQ((profile.*c.get)(), c.value);
        // The fallback -999 is no value of the table, so a setter that used another key could not
        // pass by chance.
        EXPECT_EQ(world.Preferences().GetInt(c.key, -999), c.value);
        EXPECT_EQ(world.Preferences().WriteCount(), writesBefore + 1) << "one write per change";
    }
}

// A level keeps its best rating; the total counts each level's best once.
TEST(PlayerDataTest, StarsKeepTheBestRatingOfEachLevelAndTheirTotal) {
    TestWorld world;
    PlayerData& profile = *world.Root()->PlayerData;
    // One call to RecordLevelStars: NewBest is the result it must return, Best and Total are what
    // the profile must hold afterwards.
    struct Step {
        int32_t Level;
        int32_t Stars;
        bool NewBest;
        int32_t Best;
        int32_t Total;
    };
    // The rows build on each other and must stay in this order. Raising level 1 from 2 to 3 stars
    // adds only the difference, so the total goes from 2 to 3. The 7 for level 3 counts as 3 and
    // lifts the total from 4 to 7, and the -2 after it changes nothing.
    const Step steps[] = {
        {1, 2, true, 2, 2},  {1, 1, false, 2, 2}, {1, 3, true, 3, 3},   {2, 1, true, 1, 4},
        {2, 0, false, 1, 4}, {3, 7, true, 3, 7},  {3, -2, false, 3, 7},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "level " << step.Level << ", " << step.Stars);
        EXPECT_EQ(profile.RecordLevelStars(step.Level, step.Stars), step.NewBest);
        EXPECT_EQ(profile.GetLevelStars(step.Level), step.Best);
        EXPECT_EQ(profile.GetTotalStars(), step.Total);
    }
    EXPECT_EQ(world.Preferences().GetInt("Stars1", -1), 3);
    EXPECT_EQ(world.Preferences().GetInt("TotalStars", -1), 7);
}

// A stored rating out of range (a hand-edited profile) reads as the nearest one.
TEST(PlayerDataTest, StoredStarsOutOfRangeAreClampedOnReading) {
    TestWorld::Options options;
    options.SeedPreferences = [](engine::MemoryPreferenceStore& store) {
        store.SetInt("Stars4", 9);
        store.SetInt("Stars5", -3);
        // The total has a key of its own and is not summed from the levels on reading: level 4
        // reads as 3 stars, yet the total is expected to be 0.
        store.SetInt("TotalStars", -10);
        store.SetInt("HintState", 0);
        store.SetInt("ReducedMotion", 1);
    };
    TestWorld world(options);
    const PlayerData& profile = *world.Root()->PlayerData;
    EXPECT_EQ(profile.GetLevelStars(4), 3);
    EXPECT_EQ(profile.GetLevelStars(5), 0);
    EXPECT_EQ(profile.GetTotalStars(), 0);
    EXPECT_FALSE(profile.HintsOn());
    EXPECT_TRUE(profile.ReducedMotion());
}

// The window's place is read from the store before the profile wakes, and kept by the profile.
TEST(PlayerDataTest, TheWindowsPlaceIsKeptAndReadBack) {
    // ReadWindowPlace is static and takes the store, so it can be called without a profile. An
    // empty optional stands for a place that was never kept.
    TestWorld world;
    EXPECT_FALSE(PlayerData::ReadWindowPlace(world.Preferences()).has_value())
        << "nothing kept yet";
    // A negative X is valid, as on a desktop with a second screen to the left of the main one, so
    // it must not be taken for a missing place.
    world.Root()->PlayerData->SetWindowPlace({-1200, 35, 600, 1000});
    const auto place = PlayerData::ReadWindowPlace(world.Preferences());
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->X, -1200);
    EXPECT_EQ(place->Y, 35);
    EXPECT_EQ(place->Width, 600);
    EXPECT_EQ(place->Height, 1000);
}

TEST(PlayerDataTest, LivesAreClampedBeforeTheyAreStored) {
    TestWorld world;
    PlayerData& profile = *world.Root()->PlayerData;
    // Lives are held to 0 through 5: 7 becomes 5 and -2 becomes 0, while both limits and the 4
    // between them pass unchanged.
    struct Case {
        int32_t set;
        int32_t stored;
    } cases[] = {{7, 5}, {-2, 0}, {0, 0}, {5, 5}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        profile.SetCurrentLife(c.set);
        EXPECT_EQ(profile.GetCurrentLife(), c.stored);
        // The store must hold the clamped number as well. Loading takes lives as stored, so an
        // unclamped 7 would return at the next start.
        EXPECT_EQ(world.Preferences().GetInt("CurrentLife", -1), c.stored);
    }
}

TEST(PlayerDataTest, QuittingStoresTheTimeStamp) {
    TestWorld world;
    world.World().Quit();
    const std::string stored = world.Preferences().GetString("SysTime", "");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.front(), '-') << "local-time stamps are negative numbers";
    // The profile's own field must move along with the store, or the two would disagree about when
    // the game was left.
    EXPECT_EQ(stored, world.Root()->PlayerData->GetSysTime());
    const auto elapsed = SysTime::SecondsSince(stored);
    ASSERT_TRUE(elapsed.has_value());
    // A stamp ahead of the clock would give a negative number, and the minute above leaves room
    // for a slow run.
    EXPECT_GE(*elapsed, 0.0);
    EXPECT_LT(*elapsed, 60.0);
}

// A phone may end a game in the background without a quit, so the stamp is also taken when the
// window loses the focus or the game goes to the background; coming back writes nothing.
TEST(PlayerDataTest, LosingFocusOrGoingToTheBackgroundStoresTheTimeStamp) {
    // The handlers are lambdas without captures, which convert to plain function pointers. The
    // flag tells whether the notice must store a new stamp.
    struct Case {
        const char* name;
        void (*notify)(engine::World&);
        bool stores;
    } cases[] = {
        {"focus lost", [](engine::World& w) { w.ApplicationFocus(false); }, true},
        {"to the background", [](engine::World& w) { w.ApplicationPause(true); }, true},
        {"focus gained", [](engine::World& w) { w.ApplicationFocus(true); }, false},
        {"back from the background", [](engine::World& w) { w.ApplicationPause(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each row, so that a stamp stored by one notice cannot be mistaken for the
        // work of the next.
        hometest::HomeScreen game;
        // An hour after the opening.
        game.Clock.Set(hometest::OpeningInstant + int64_t{3600} * SysTime::TICKS_PER_SECOND);
        // Read after the clock has moved on and before the notice, so a stamp written by mistake
        // would differ from this text.
        const std::string before = game.World().Preferences().GetString("SysTime", "");

        c.notify(game.World().World());

        const std::string stored = game.World().Preferences().GetString("SysTime", "");
        if (c.stores) {
            // Both sides use the game's own clock, so the stamp can be compared exactly instead of
            // within a margin.
            EXPECT_EQ(stored, SysTime::Now(game.Clock));
            EXPECT_EQ(game.Profile().GetSysTime(), stored);
        } else {
            EXPECT_EQ(stored, before);
        }
    }
}

}  // namespace
