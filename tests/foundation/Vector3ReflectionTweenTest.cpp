/*
 * Tests a vector track that writes an interpolated value to a main member and to extra members,
 * each reached by name through a MemberRef. Glow supplies the member: its ExposedMembers entry
 * routes writes through WriteTint, which notes them in a journal shared by the fixture's
 * components. Tests build a track with MakeTrack, drive it through Interpolate, Evaluate or a
 * running engine tween, and read back the tints, the journal or the captured log. References whose
 * target is destroyed or was never bound are covered as well, since a track must pass over them.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemberRef.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "foundation/Vector3ReflectionTween.h"

namespace {

// A component with one vector a track can drive; every write is noted in a shared journal so the
// order of writes can be checked.
class Glow : public engine::Component {
public:
    glm::vec3 Tint{0.0f};
    std::string Label;
    // Not owned; it points to the fixture's list. While it is null, writes are not recorded.
    std::vector<std::string>* Journal = nullptr;

    // Writes made through a MemberRef arrive here. A test that assigns Tint directly leaves no
    // journal entry.
    void WriteTint(const glm::vec3& value) {
        Tint = value;
        if (Journal != nullptr) {
            Journal->push_back(Label);
        }
    }
};

}  // namespace

namespace engine {
// Makes Tint reachable by its name. The specialisation has to stand before the first use that
// would instantiate the template for Glow, and the array is static so that the returned span stays
// valid after the call.
template <>
struct ExposedMembers<Glow, glm::vec3> {
    static std::span<const ExposedMember<Glow, glm::vec3>> List() {
        static constexpr ExposedMember<Glow, glm::vec3> members[] = {
            {"Tint", [](const Glow& g) { return g.Tint; },
             [](Glow& g, const glm::vec3& v) { g.WriteTint(v); }},
        };
        return members;
    }
};
}  // namespace engine

namespace {

using Vec3Ref = engine::MemberRef<glm::vec3>;

class Vector3ReflectionTweenTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so journal and world are ready
    // when AddGlow uses them. Console output is a global setting, switched off here and back on in
    // the destructor.
    Vector3ReflectionTweenTest()
        : object(world.CreateObject("badge")),
          main(AddGlow("main")),
          extraA(AddGlow("extraA")),
          extraB(AddGlow("extraB")) {
        engine::Log::SetConsoleEnabled(false);
    }
    ~Vector3ReflectionTweenTest() override { engine::Log::SetConsoleEnabled(true); }

    Glow& AddGlow(std::string label) {
        Glow& glow = world.CreateObject(label).AddComponent<Glow>();
        // The label is moved only now, after CreateObject has used it to name the object.
        glow.Label = std::move(label);
        glow.Journal = &journal;
        return glow;
    }

    // A track on main's tint with extraA and extraB as extra members.
    Vector3ReflectionTween MakeTrack() {
        Vector3ReflectionTween track;
        track.valueVector3 = Vec3Ref::Bind(&main, "Tint");
        track.extraValue = {Vec3Ref::Bind(&extraA, "Tint"), Vec3Ref::Bind(&extraB, "Tint")};
        return track;
    }

    // The declaration order matters: the log comes before the World and so also captures what is
    // logged while it is built and torn down, and the journal outlives the components that point
    // to it.
    engine::LogCapture log;
    std::vector<std::string> journal;
    engine::World world;
    engine::GameObject& object;
    Glow& main;
    Glow& extraA;
    Glow& extraB;
};

TEST_F(Vector3ReflectionTweenTest, MemberRefGetsAndSetsANamedMember) {
    const Vec3Ref tint = Vec3Ref::Bind(&main, "Tint");
    EXPECT_TRUE(tint.HasTarget());
    EXPECT_EQ(tint.MemberName(), "Tint");
    EXPECT_EQ(tint.Target(), &main);
    EXPECT_TRUE(tint.Set(glm::vec3(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(main.Tint, glm::vec3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(tint.Get().has_value());
    EXPECT_EQ(*tint.Get(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(Vector3ReflectionTweenTest, MemberRefReachesAnObjectsTransform) {
    object.transform.LocalPosition = glm::vec3(1.0f, 0.0f, 0.0f);
    const Vec3Ref scale = Vec3Ref::Bind(&object, "LocalScale");
    // The object has no parent, so its Position equals the LocalPosition set above, and the new
    // scale does not move it.
    const Vec3Ref position = Vec3Ref::Bind(&object, "Position");
    EXPECT_TRUE(scale.Set(glm::vec3(2.0f)));
    EXPECT_EQ(object.transform.LocalScale, glm::vec3(2.0f));
    EXPECT_EQ(*position.Get(), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(Vector3ReflectionTweenTest, MemberRefReportsAMissingTarget) {
    struct Case {
        const char* name;
        Vec3Ref ref;
    };
    Glow& doomed = AddGlow("doomed");
    // Bound while the component is alive, then kept past its destruction, so the reference itself
    // must notice that the target is gone.
    Vec3Ref destroyed = Vec3Ref::Bind(&doomed, "Tint");
    world.Destroy(doomed.GetGameObject());
    Case cases[] = {
        {"never bound", Vec3Ref()},
        {"bound to null", Vec3Ref::Bind<Glow>(nullptr, "Tint")},
        {"destroyed target", destroyed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.ref.HasTarget());
        EXPECT_EQ(c.ref.Target(), nullptr);
        EXPECT_FALSE(c.ref.Get().has_value());
        EXPECT_FALSE(c.ref.Set(glm::vec3(9.0f)));
    }
    EXPECT_EQ(doomed.Tint, glm::vec3(0.0f));
}

TEST_F(Vector3ReflectionTweenTest, MemberRefToAnUnknownNameLogsAndHasNoTarget) {
    const Vec3Ref ref = Vec3Ref::Bind(&main, "Colour");
    EXPECT_FALSE(ref.HasTarget());
    EXPECT_FALSE(ref.Set(glm::vec3(1.0f)));
    // One bind, one query and one failed Set produce a single error, so a bad name is not reported
    // again at each use.
    EXPECT_EQ(log.CountContaining(engine::LogLevel::ERROR, "no member named \"Colour\""), 1);
}

TEST_F(Vector3ReflectionTweenTest, DestinyIsToOrTheSumWhenRelative) {
    Vector3ReflectionTween track = MakeTrack();
    track.from = glm::vec3(1.0f, 2.0f, 3.0f);
    track.to = glm::vec3(10.0f, 20.0f, 30.0f);
    EXPECT_EQ(track.destiny(), glm::vec3(10.0f, 20.0f, 30.0f));
    track.relative = true;
    EXPECT_EQ(track.destiny(), glm::vec3(11.0f, 22.0f, 33.0f));
    // Adds component by component: 1 + 0.5, -2 + 2 and 0.5 - 1.
    EXPECT_EQ(track.Addictive(glm::vec3(1.0f, -2.0f, 0.5f), glm::vec3(0.5f, 2.0f, -1.0f)),
              glm::vec3(1.5f, 0.0f, -0.5f));
}

TEST_F(Vector3ReflectionTweenTest, InterpolateMovesFromTheStartToTheDestiny) {
    struct Case {
        const char* name;
        bool relative;
        float factor;
        glm::vec3 expected;
    } cases[] = {
        {"start", false, 0.0f, {2.0f, 4.0f, -8.0f}},
        {"half way", false, 0.5f, {3.0f, 4.0f, -4.0f}},
        {"end", false, 1.0f, {4.0f, 4.0f, 0.0f}},
        {"overshoot of an eased factor", false, 1.5f, {5.0f, 4.0f, 4.0f}},
        {"relative end", true, 1.0f, {6.0f, 8.0f, -8.0f}},
        {"relative half way", true, 0.5f, {4.0f, 6.0f, -8.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3ReflectionTween track = MakeTrack();
        track.from = glm::vec3(2.0f, 4.0f, -8.0f);
        track.to = glm::vec3(4.0f, 4.0f, 0.0f);
        track.relative = c.relative;
        track.Interpolate(c.factor);
        EXPECT_EQ(main.Tint, c.expected);
        EXPECT_EQ(extraA.Tint, c.expected);
        EXPECT_EQ(extraB.Tint, c.expected);
    }
}

TEST_F(Vector3ReflectionTweenTest, TogglesAreCarriedButNotConsulted) {
    Vector3ReflectionTween track = MakeTrack();
    // With all three toggles off, the three components are still written.
    track.toggle = {false, false, false};
    track.to = glm::vec3(1.0f, 2.0f, 3.0f);
    track.Interpolate(1.0f);
    EXPECT_EQ(main.Tint, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(Vector3ReflectionTweenTest, CurrentValueIsTheMainMembersOrZero) {
    main.Tint = glm::vec3(7.0f, 8.0f, 9.0f);
    // Differs from the main tint, so a value read from an extra by mistake would show.
    extraA.Tint = glm::vec3(1.0f);
    Vector3ReflectionTween track = MakeTrack();
    EXPECT_EQ(track.GetCurrentValue(), glm::vec3(7.0f, 8.0f, 9.0f));
    track.CaptureFromCurrent();
    EXPECT_EQ(track.from, glm::vec3(7.0f, 8.0f, 9.0f));

    track.valueVector3 = Vec3Ref();
    EXPECT_EQ(track.GetCurrentValue(), glm::vec3(0.0f));
}

TEST_F(Vector3ReflectionTweenTest, SetCurrentValueWritesMainThenLivingExtrasInOrder) {
    Glow& gone = AddGlow("gone");
    Vector3ReflectionTween track = MakeTrack();
    // The reference that will die goes between extraA and extraB, which shows that a dead extra is
    // skipped and does not end the loop.
    track.extraValue.insert(track.extraValue.begin() + 1, Vec3Ref::Bind(&gone, "Tint"));
    world.Destroy(gone.GetGameObject());
    track.SetCurrentValue(glm::vec3(5.0f));
    EXPECT_EQ(journal, (std::vector<std::string>{"main", "extraA", "extraB"}));
    EXPECT_EQ(gone.Tint, glm::vec3(0.0f));
}

TEST_F(Vector3ReflectionTweenTest, TrackWithoutAMainTargetStillWritesItsExtras) {
    struct Case {
        const char* name;
        bool destroyMain;  // else the main member is never bound
    } cases[] = {{"never bound", false}, {"destroyed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal belongs to the fixture and would otherwise still hold the first case's
        // entry.
        journal.clear();
        Glow& target = AddGlow("target");
        Glow& extra = AddGlow("extra");
        Vector3ReflectionTween track;
        if (c.destroyMain) {
            track.valueVector3 = Vec3Ref::Bind(&target, "Tint");
            world.Destroy(target.GetGameObject());
        }
        track.extraValue = {Vec3Ref::Bind(&extra, "Tint")};
        track.to = glm::vec3(3.0f, 6.0f, 9.0f);
        track.Interpolate(1.0f);
        EXPECT_EQ(extra.Tint, glm::vec3(3.0f, 6.0f, 9.0f));
        // A destroyed main target gets no write, and its absence does not keep the extras from
        // theirs.
        EXPECT_EQ(journal, (std::vector<std::string>{"extra"}));
        EXPECT_EQ(track.GetCurrentValue(), glm::vec3(0.0f));
    }
}

TEST_F(Vector3ReflectionTweenTest, EvaluateAppliesTheTracksEase) {
    Vector3ReflectionTween track = MakeTrack();
    track.to = glm::vec3(8.0f);
    track.ease = engine::Ease::IN_QUAD;
    // The quadratic ease turns 0.5 into 0.25, and a quarter of the way from 0 to 8 is 2.
    track.Evaluate(0.5f);
    EXPECT_EQ(main.Tint, glm::vec3(2.0f));
}

TEST_F(Vector3ReflectionTweenTest, AnEngineTweenCanPlayTheTrack) {
    Vector3ReflectionTween track = MakeTrack();
    track.from = glm::vec3(0.0f, 1.0f, 0.0f);
    track.to = glm::vec3(6.0f, 0.0f, 0.0f);
    track.relative = true;
    // The tween supplies a bare factor from 0 to 1 and the track turns it into a vector. The
    // lambda refers to the track, so the track must stay alive while the tween runs.
    engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&track](float factor) {
        track.Interpolate(factor);
    }).SetEase(engine::Ease::LINEAR);
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60.0f);
    }
    // Half way x is 3, with a tolerance because the frame times are summed in floating point.
    EXPECT_NEAR(extraB.Tint.x, 3.0f, 1e-4f);
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60.0f);
    }
    // The end is compared exactly, so the last step must deliver a factor of 1 itself: (0, 1, 0)
    // plus (6, 0, 0) is (6, 1, 0).
    EXPECT_EQ(main.Tint, glm::vec3(6.0f, 1.0f, 0.0f));
}

}  // namespace
