/*
 * Exercises the Utils helpers: random picks, shuffles, enumeration draws, list and colour helpers,
 * object trees, layers and resource loading. Most helpers take no World argument, yet their random
 * numbers, version code and resources come from the World that is alive, so the fixtures create
 * one before a test calls them. Random helpers are tested in two ways: by counting many draws
 * against bounds, and by replaying a seed in a newly built World. Helpers that can fail are
 * checked through their fallback result together with the warnings caught by a LogCapture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "foundation/EnumUtil.h"
#include "foundation/Utils.h"

namespace utils_test {
// An enumeration with gaps, so a helper that confused indexes with values would show it.
enum class TestShade { PALE = 1, MID = 4, DEEP = 9 };
}  // namespace utils_test

using utils_test::TestShade;

// Gives EnumUtil and the random enumeration helpers the list of values they work from. A value
// left out of Entries could not be drawn or named by them, and the array size must match the
// number of rows.
template <>
struct EnumTraits<TestShade> {
    static constexpr std::string_view TypeName = "TestShade";
    static constexpr std::array<EnumEntry<TestShade>, 3> Entries{{
        {TestShade::PALE, "PALE"},
        {TestShade::MID, "MID"},
        {TestShade::DEEP, "DEEP"},
    }};
};

namespace {

// The World is a member, so it exists before the test body runs and ends after it. Tests that need
// a certain seed build a second World of their own.
class UtilsTest : public ::testing::Test {
protected:
    engine::World world;
};

// --- RandomNumberExclusive ---

TEST_F(UtilsTest, RandomNumberExclusiveFollowsItsExclusionRules) {
    struct Case {
        const char* Name;
        int Min;
        int Max;
        std::vector<int> Excluded;
        int Expected;
    };
    // Max is exclusive. The result is -1 once the exclusion list is at least as long as the range,
    // counting raw entries: 0 to 5 has five values, so five zeros give -1 although 1 to 4 are
    // free. An empty or reversed range gives -1 too. In the range -3 to 0, excluding -3 and -1
    // leaves -2.
    const Case cases[] = {
        {"one value left", 0, 5, {0, 1, 2, 3}, 4},
        {"one value left, unordered", 0, 5, {3, 0, 4, 1}, 2},
        {"duplicates count although values are free", 0, 5, {0, 0, 0, 0, 0}, -1},
        {"values outside the range count", 0, 5, {7, 8, 9, 10, 11}, -1},
        {"every value excluded", 0, 3, {0, 1, 2}, -1},
        {"negative range with one value left", -3, 0, {-3, -1}, -2},
        {"empty range", 3, 3, {}, -1},
        {"reversed range has no value", 5, 0, {}, -1},
        {"reversed range with exclusions", 5, 0, {0, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Repeated because a single draw could hit the expected value by luck.
        for (int draw = 0; draw < 20; ++draw) {
            EXPECT_EQ(Utils::RandomNumberExclusive(c.Min, c.Max, c.Excluded), c.Expected);
        }
    }
}

TEST_F(UtilsTest, RandomNumberExclusiveDrawsEveryFreeValueAndNoOther) {
    struct Case {
        const char* Name;
        int Min;
        int Max;
        std::vector<int> Excluded;
    };
    // In the last case three exclusions stand against four values, so the draw goes ahead; since
    // none of them lies in the range, 10, 11, 12 and 13 must all turn up.
    const Case cases[] = {
        {"no exclusions", 0, 5, {}},
        {"some exclusions", 0, 10, {2, 5, 7}},
        {"exclusions outside the range", 10, 14, {1, 2, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::map<int, int> seen;
        // The widest case has seven free values, about 286 draws each, so one that never appears
        // points to a fault in the draw and not to chance.
        for (int draw = 0; draw < 2000; ++draw) {
            ++seen[Utils::RandomNumberExclusive(c.Min, c.Max, c.Excluded)];
        }
        for (const auto& [value, count] : seen) {
            EXPECT_GE(value, c.Min);
            EXPECT_LT(value, c.Max);
            EXPECT_FALSE(Utils::IsOneOf(value, c.Excluded)) << value;
        }
        for (int value = c.Min; value < c.Max; ++value) {
            if (!Utils::IsOneOf(value, c.Excluded)) {
                // Indexing the map adds a zero count for a value that was never drawn, so the
                // check fails with that value in the message.
                EXPECT_GT(seen[value], 0) << value;
            }
        }
    }
}

TEST_F(UtilsTest, RandomNumberExclusiveTakesArraysSpansAndLists) {
    const std::array<int, 4> array{0, 1, 2, 3};
    // Leaves 0 free where the array above leaves 4, so the two inputs cannot be mistaken for one
    // another.
    const int cArray[] = {4, 1, 2, 3};
    EXPECT_EQ(Utils::RandomNumberExclusive(0, 5, array), 4);
    EXPECT_EQ(Utils::RandomNumberExclusive(0, 5, std::span<const int>(array)), 4);
    EXPECT_EQ(Utils::RandomNumberExclusive(0, 5, cArray), 0);
    EXPECT_EQ(Utils::RandomNumberExclusive(0, 5, {0, 1, 3, 4}), 2);
    // Empty braces must be accepted as an exclusion list with nothing in it, which leaves 0 to 4
    // possible.
    const int draw = Utils::RandomNumberExclusive(0, 5, {});
    EXPECT_GE(draw, 0);
    EXPECT_LT(draw, 5);
}

// --- Shuffles ---

using ShuffleFn = std::function<void(std::vector<int>&)>;

struct ShuffleCase {
    const char* Name;
    ShuffleFn Shuffle;
};

// The shuffle tests loop over this table so that both functions meet the same demands. The
// wrappers drop the reference that Shuffle2 returns, which has a test of its own.
const ShuffleCase kShuffles[] = {
    {"Shuffle", [](std::vector<int>& list) { Utils::Shuffle(list); }},
    {"Shuffle2", [](std::vector<int>& list) { Utils::Shuffle2(list); }},
};

TEST_F(UtilsTest, ShufflesArePermutations) {
    for (const ShuffleCase& s : kShuffles) {
        SCOPED_TRACE(s.Name);
        // Sizes 0 and 1 have nothing to swap and catch a loop bound that wraps below zero.
        for (std::size_t size : {0u, 1u, 2u, 7u, 50u}) {
            std::vector<int> list(size);
            // The values are distinct and ascending, so sorting the shuffled list gives back the
            // original only if no element was lost or doubled.
            std::iota(list.begin(), list.end(), 100);
            const std::vector<int> original = list;
            s.Shuffle(list);
            std::vector<int> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, original) << "size " << size;
        }
    }
}

TEST_F(UtilsTest, ShufflesGiveEveryOrderWithRoughlyEqualChance) {
    // 24 orders of 4 elements, 1000 expected each: a biased swap rule (drawing from the whole list
    // at every step, say) misses or favours some by far more than the bounds allow.
    for (const ShuffleCase& s : kShuffles) {
        SCOPED_TRACE(s.Name);
        std::map<std::vector<int>, int> orders;
        for (int round = 0; round < 24000; ++round) {
            // Each round starts from the same order, so the counts describe one shuffle and not
            // the sum of those before it.
            std::vector<int> list{0, 1, 2, 3};
            s.Shuffle(list);
            ++orders[list];
        }
        EXPECT_EQ(orders.size(), 24u);
        for (const auto& [order, count] : orders) {
            // Chance alone spreads a count by about 31 around 1000, so a margin of 150 is close to
            // five times that spread.
            EXPECT_GT(count, 850);
            EXPECT_LT(count, 1150);
        }
    }
}

TEST_F(UtilsTest, ShufflesAreAFunctionOfTheWorldSeed) {
    auto shuffledIn = [](uint64_t seed, const ShuffleFn& shuffle) {
        // Built while the fixture's World is still alive; the shuffle must draw from this newer
        // one. It ends when the lambda returns, so the next call starts the seed's sequence from
        // the beginning.
        engine::World seeded(engine::WorldSettings{seed, {}, {}});
        std::vector<int> list(30);
        std::iota(list.begin(), list.end(), 0);
        shuffle(list);
        return list;
    };
    for (const ShuffleCase& s : kShuffles) {
        SCOPED_TRACE(s.Name);
        EXPECT_EQ(shuffledIn(1234, s.Shuffle), shuffledIn(1234, s.Shuffle));
        // With 30 elements, two seeds giving the same order by accident is out of the question in
        // practice.
        EXPECT_NE(shuffledIn(1234, s.Shuffle), shuffledIn(98765, s.Shuffle));
    }
}

TEST_F(UtilsTest, Shuffle2ReturnsTheSameList) {
    std::vector<int> list{1, 2, 3, 4, 5};
    // Compares addresses, because an equal copy would pass a comparison of values.
    EXPECT_EQ(&Utils::Shuffle2(list), &list);
}

TEST_F(UtilsTest, ShufflesHandleBoolLists) {
    // Elements of a bool vector are reached through proxy objects and not real references, so a
    // swap written with a plain reference to the element type would not compile here.
    std::vector<bool> flags{true, false, false, true, true};
    Utils::Shuffle(flags);
    Utils::Shuffle2(flags);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 3);
}

// --- Enumerations ---

TEST_F(UtilsTest, RandomEnumHelpersGiveEveryValueWithRoughlyEqualChance) {
    struct Case {
        const char* Name;
        std::function<TestShade()> Draw;
    };
    const Case cases[] = {
        {"GetRandomEnumValue", [] { return Utils::GetRandomEnumValue<TestShade>(); }},
        {"RandomEnumValue", [] { return Utils::RandomEnumValue<TestShade>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::map<TestShade, int> counts;
        // Three values share 3000 draws, about 1000 each with a spread of about 26. A helper that
        // drew a number between 1 and 9 would add keys that are not in the enumeration and break
        // the size check.
        for (int draw = 0; draw < 3000; ++draw) {
            ++counts[c.Draw()];
        }
        EXPECT_EQ(counts.size(), 3u);
        for (TestShade value : EnumUtil::FromEnumToArray<TestShade>()) {
            EXPECT_GT(counts[value], 850) << EnumUtil::ToName(value);
            EXPECT_LT(counts[value], 1150) << EnumUtil::ToName(value);
        }
    }
}

TEST_F(UtilsTest, GetRandomEnumValueIsAFunctionOfTheWorldSeed) {
    auto drawsIn = [](uint64_t seed) {
        engine::World seeded(engine::WorldSettings{seed, {}, {}});
        std::vector<TestShade> draws;
        // One draw has only three outcomes, so a long run is needed before two seeds can be told
        // apart.
        for (int i = 0; i < 40; ++i) {
            draws.push_back(Utils::GetRandomEnumValue<TestShade>());
        }
        return draws;
    };
    EXPECT_EQ(drawsIn(42), drawsIn(42));
    EXPECT_NE(drawsIn(42), drawsIn(43));
}

// --- Lists and small helpers ---

TEST_F(UtilsTest, Transfer2ListAppendsInOrderAndLeavesTheSenderAlone) {
    const std::vector<std::string> sender{"c", "d"};
    std::vector<std::string> receiver{"a", "b"};
    Utils::Transfer2List(sender, receiver);
    EXPECT_EQ(receiver, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(sender, (std::vector<std::string>{"c", "d"}));

    std::vector<std::string> self{"x", "y"};
    // Sender and receiver are the same list here. The append must stop after the two original
    // elements and must not read through iterators that growing the list has made invalid.
    Utils::Transfer2List(self, self);
    EXPECT_EQ(self, (std::vector<std::string>{"x", "y", "x", "y"}));
}

TEST_F(UtilsTest, IsOneOfUsesEquality) {
    const std::vector<std::string> names{"Monster", "Bin"};
    EXPECT_TRUE(Utils::IsOneOf(std::string("Bin"), names));
    EXPECT_FALSE(Utils::IsOneOf(std::string("bin"), names));
    // A braced list works as well as a vector; the strings above show that case matters, and the
    // empty vector below matches nothing.
    EXPECT_TRUE(Utils::IsOneOf(TestShade::MID, {TestShade::PALE, TestShade::MID}));
    EXPECT_FALSE(Utils::IsOneOf(TestShade::DEEP, {TestShade::PALE, TestShade::MID}));
    EXPECT_FALSE(Utils::IsOneOf(3, std::vector<int>{}));
}

TEST_F(UtilsTest, SetAlphaKeepsTheColour) {
    EXPECT_EQ(Utils::SetAlpha(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f), 0.25f),
              glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
}

TEST_F(UtilsTest, BottomLeftPointIsReExpressedFromTheCentre) {
    struct Case {
        glm::vec2 BottomLeft;
        glm::vec2 Expected;
    };
    const glm::vec2 resolution(1080.0f, 1920.0f);
    // Half the resolution, 540 by 960, is subtracted from the point: (100, 1500) becomes (-440,
    // 540). The middle of the screen maps to zero and the corners to plus or minus half the size.
    const Case cases[] = {
        {{540.0f, 960.0f}, {0.0f, 0.0f}},
        {{0.0f, 0.0f}, {-540.0f, -960.0f}},
        {{1080.0f, 1920.0f}, {540.0f, 960.0f}},
        {{100.0f, 1500.0f}, {-440.0f, 540.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::ConvertBottomLeftToMiddleCenterPoint(c.BottomLeft, resolution),
                  c.Expected);
    }
}

TEST_F(UtilsTest, VersionCodeComesFromTheProviderAndResetsWithTheWorld) {
    EXPECT_EQ(Utils::GetVersionCode(), 1);
    Utils::SetVersionCodeProvider([] { return 42; });
    EXPECT_EQ(Utils::GetVersionCode(), 42);
    {
        // A new World puts the version code back to 1 even though the one in which the provider
        // was set is still alive.
        engine::World next;
        EXPECT_EQ(Utils::GetVersionCode(), 1);
    }
}

// --- Objects ---

TEST_F(UtilsTest, DestroyChildrenKeepsChildrenNamedTmp) {
    engine::GameObject& parent = world.CreateObject("Parent");
    // Children that are due to be destroyed are held by weak references, which turn false when the
    // object goes; the survivors can be held by plain reference.
    engine::Weak<engine::GameObject> a = &world.CreateObject("A", &parent);
    engine::GameObject& tmp = world.CreateObject("TMP", &parent);
    engine::Weak<engine::GameObject> b = &world.CreateObject("B", &parent);
    engine::GameObject& secondTmp = world.CreateObject("TMP", &parent);
    engine::GameObject& tmpChild = world.CreateObject("Inside", &tmp);
    engine::Weak<engine::GameObject> grandchild = &world.CreateObject("Deep", b.Get());
    // An inactive child must be destroyed like an active one, along with its own child.
    b->SetActive(false);

    Utils::DestroyChildren(&parent);

    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(grandchild);
    // Checked before any Step, so the children must leave the parent's list during the call
    // itself. The two kept ones stay in their order.
    EXPECT_EQ(parent.GetChildren(), (std::vector<engine::GameObject*>{&tmp, &secondTmp}));
    // Inside is not named TMP but survives, because the name is tested on direct children and a
    // kept child keeps its subtree.
    EXPECT_EQ(tmp.GetChildren(), (std::vector<engine::GameObject*>{&tmpChild}));
    Utils::DestroyChildren(nullptr);
    // A frame later the count must still be two, so nothing more was queued for destruction.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(parent.ChildCount(), 2u);
}

TEST_F(UtilsTest, SetLayerRecursivelyReachesInactiveDescendants) {
    engine::GameObject& root = world.CreateObject("Root");
    engine::GameObject& hidden = world.CreateObject("Hidden", &root);
    engine::GameObject& below = world.CreateObject("Below", &hidden);
    engine::GameObject& sibling = world.CreateObject("Sibling", &root);
    engine::GameObject& outside = world.CreateObject("Outside");
    // Two inactive levels in a row show that the walk neither skips a hidden object nor stops at
    // one.
    hidden.SetActive(false);
    below.SetActive(false);

    Utils::SetLayerRecursively(&root, 7);
    for (engine::GameObject* o : {&root, &hidden, &below, &sibling}) {
        EXPECT_EQ(o->GetLayer(), 7) << o->GetName();
    }
    EXPECT_EQ(outside.GetLayer(), 0);
    Utils::SetLayerRecursively(nullptr, 3);
}

TEST_F(UtilsTest, SetLayerRecursivelyByName) {
    struct Case {
        const char* Name;
        int Expected;
        int Warnings;
    };
    // Names are matched with their case, so "ui" is as unknown as "Water".
    const Case cases[] = {
        {"UI", 5, 0},      {"Ignore Raycast", 2, 0},
        {"Default", 0, 0}, {"Water", 9, 1},  // unknown: the previous layer stays
        {"ui", 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new capture for each case keeps the warnings of earlier cases out of the count.
        engine::LogCapture capture;
        engine::GameObject& root = world.CreateObject("Root");
        engine::GameObject& child = world.CreateObject("Child", &root);
        child.SetActive(false);
        // Layer 9 differs from the layers of the known names, so even Default, which is 0, shows
        // that the layer was really written.
        Utils::SetLayerRecursively(&root, 9);

        Utils::SetLayerRecursively(&root, c.Name);
        EXPECT_EQ(root.GetLayer(), c.Expected);
        EXPECT_EQ(child.GetLayer(), c.Expected);
        // Root and child make two objects, yet an unknown name gives a single warning, so it is
        // not reported once per object.
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "Unknown layer"), c.Warnings);
    }
    engine::LogCapture capture;
    // With no root even an unknown layer name passes without a warning.
    Utils::SetLayerRecursively(nullptr, "Water");
    EXPECT_TRUE(capture.Entries().empty());
}

// --- Resources ---

TEST_F(UtilsTest, ResourcesLoadPrefabFindsTemplatesByName) {
    engine::Prefab& registered = world.GetResources().RegisterPrefab("pfb_Slime", nullptr);
    // The pointer must lead to the registered template itself, not to a copy of it.
    EXPECT_EQ(Utils::ResourcesLoadPrefab("pfb_Slime"), &registered);

    engine::LogCapture capture;
    EXPECT_EQ(Utils::ResourcesLoadPrefab("pfb_Missing"), nullptr);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "pfb_Missing"), 1);
}

// Gives the World a data folder on disk. The folder carries the process id so that test processes
// running side by side do not share it, and the file is in place before the World is created.
class UtilsResourcesTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = std::filesystem::path(::testing::TempDir()) /
                 ("slimewell-utils-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Root / "Levels");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(m_Root / "Levels" / "1.json") << "{\"level\": 1}";
        m_World = std::make_unique<engine::World>(engine::WorldSettings{7, m_Root, {}});
    }
    void TearDown() override {
        // The World goes first so that it no longer exists when its data folder is deleted.
        m_World.reset();
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, so cleanup
        // cannot fail the test.
        std::filesystem::remove_all(m_Root, ec);
    }

    std::filesystem::path m_Root;
    std::unique_ptr<engine::World> m_World;
};

TEST_F(UtilsResourcesTextTest, ReadsDataFilesAndRefusesOthers) {
    EXPECT_EQ(Utils::ResourcesLoadText("Levels/1.json"),
              std::optional<std::string>("{\"level\": 1}"));

    // Each refused path must give an empty optional and one warning that names it, so a caller can
    // tell which load failed.
    engine::LogCapture capture;
    EXPECT_EQ(Utils::ResourcesLoadText("Levels/2.json"), std::nullopt);
    EXPECT_EQ(Utils::ResourcesLoadText("../outside.json"), std::nullopt);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "Levels/2.json"), 1);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "../outside.json"), 1);
}

}  // namespace
