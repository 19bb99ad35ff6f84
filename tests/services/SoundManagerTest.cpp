/*
 * Drives the sound manager inside a test world whose audio records each request and whether it
 * would be heard. The usual path is to build the world and its manager, write the sound and music
 * settings into the profile, run the first frame so that they take effect, then call the manager
 * and read the recording back. The order matters, since music is started at that first frame or
 * not at all by the settings. The tests at the end check the manager against the sound files on
 * disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/SoundFiles.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Delegate.h"
#include "engine/RecordingAudio.h"
#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "flow/ScratchDirectory.h"
#include "foundation/EnumUtil.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "services/SoundManager.h"
#include "support/TestWorld.h"

namespace {

using engine::LogLevel;

// The world's sound manager, built from the sound files unless the first world has one.
SoundManager& SoundManagerOf(TestWorld& world) {
    // Looks for an existing manager first, so that a world which already has one does not get a
    // second.
    if (auto* built = world.World().FindObjectOfType<SoundManager>()) {
        return *built;
    }
    return SoundFiles::InstallSoundManager(world.World());
}

// The first world with its sound manager; the profile's settings are set before the
// manager's first frame.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() : m_Manager(&SoundManagerOf(m_World)) {}

    // Has to come before anything that depends on the settings, because the manager applies them
    // in the frame run here. Tests that only look up clips leave it out.
    void StartWith(int32_t soundState, int32_t musicState) {
        Profile().SetSoundState(soundState);
        Profile().SetMusicState(musicState);
        m_World.Frame();
    }

    [[nodiscard]] PlayerData& Profile() const { return *m_World.Root()->PlayerData; }
    [[nodiscard]] engine::RecordingAudio& Audio() {
        // A cast to a reference throws if the world has some other kind of audio, so a wrong setup
        // fails at once instead of handing out a null pointer.
        return dynamic_cast<engine::RecordingAudio&>(m_World.World().GetAudio());
    }
    [[nodiscard]] SoundManager& Manager() const { return *m_Manager; }
    // This is the live list, not a copy: it grows with each request and holds everything since the
    // world was built, across frames.
    [[nodiscard]] const std::vector<engine::RecordingAudio::Played>& Effects() {
        return Audio().Effects();
    }

    // Must stay declared before m_Manager. Members are built in the order of their declaration,
    // and the constructor gets the manager out of this world.
    TestWorld m_World;
    SoundManager* m_Manager;
};

// Counts publications of "change_sound_state" and what the effects mute was when each arrived.
struct SoundStateListener {
    std::vector<bool> MutedWhenPublished;
    // Has to be set before the listener is registered, since the call operator reads through it
    // without a check.
    const engine::IAudio* Audio = nullptr;
    void operator()() { MutedWhenPublished.push_back(Audio->EffectsMuted()); }
};

TEST(SoundManagerStartTest, StartAppliesTheProfilesSettings) {
    struct Case {
        const char* Name;
        int32_t SoundState;
        int32_t MusicState;
        bool EffectsMuted;
        bool MusicStarts;
    };
    // Only 1 means on. In the last row, 2 mutes the effects and -1 keeps the music from starting,
    // just as 0 does.
    const Case cases[] = {
        {"both on", 1, 1, false, true},
        {"sound off", 0, 1, true, true},
        {"music off", 1, 0, false, false},
        {"other values mean off", 2, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs a world of its own, because the settings are applied at a world's first
        // frame.
        TestWorld world;
        SoundManager& manager = SoundManagerOf(world);
        world.Root()->PlayerData->SetSoundState(c.SoundState);
        world.Root()->PlayerData->SetMusicState(c.MusicState);
        auto& audio = dynamic_cast<engine::RecordingAudio&>(world.World().GetAudio());
        EXPECT_TRUE(audio.Music().empty()) << "nothing before the first frame";

        world.Advance(0.5f);
        EXPECT_EQ(audio.EffectsMuted(), c.EffectsMuted);
        EXPECT_EQ(audio.MusicMuted(), !c.MusicStarts);
        EXPECT_EQ(audio.IsMusicPlaying(), c.MusicStarts);
        if (c.MusicStarts) {
            ASSERT_EQ(audio.Music().size(), 1u);
            EXPECT_EQ(audio.Music()[0].Clip, "MusicLoop");
            EXPECT_TRUE(audio.Music()[0].Audible);
            EXPECT_TRUE(audio.MusicLoops());
        } else {
            EXPECT_TRUE(audio.Music().empty());
        }
        // The mute shows on the music source as well as on the audio output, so both are checked.
        EXPECT_EQ(manager.BackgroundProcessor->GetMute(), !c.MusicStarts);
    }
}

TEST_F(SoundManagerTest, WithSoundOffEffectsAreRequestedButNotHeard) {
    StartWith(0, 1);
    Manager().PlayAudioClip(SoundType::MERGE, true);
    // Muting acts on what is heard, not on what is requested: the effect is still recorded, with
    // Audible false.
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].Clip, "MERGE");
    EXPECT_FALSE(Effects()[0].Audible);
}

TEST_F(SoundManagerTest, EffectsOfOneFrameOverlap) {
    StartWith(1, 1);
    // Passing true lets an effect start while others play, so all three are recorded within one
    // frame.
    Manager().PlayAudioClip(SoundType::PICK, true);
    Manager().PlayAudioClip(SoundType::MERGE, true);
    Manager().PlayAudioClip(SoundType::MERGE, true);
    ASSERT_EQ(Effects().size(), 3u);
    EXPECT_EQ(Effects()[0].Clip, "PICK");
    EXPECT_EQ(Effects()[1].Clip, "MERGE");
    EXPECT_EQ(Effects()[2].Clip, "MERGE");
    EXPECT_TRUE(std::all_of(Effects().begin(), Effects().end(),
                            [](const engine::RecordingAudio::Played& p) { return p.Audible; }));
}

TEST_F(SoundManagerTest, AtMostTwoOfOneSoundStartInAFrame) {
    StartWith(1, 1);
    const auto count = [this](const std::string& clip) {
        // Counts over the whole recording, not over the current frame. That is why the check after
        // the second frame expects twice the cap: five requests and then three give 2 + 2 = 4 if
        // the cap is two.
        return std::count_if(
            Effects().begin(), Effects().end(),
            [&clip](const engine::RecordingAudio::Played& p) { return p.Clip == clip; });
    };
    // Five goals done by one droplet, and a merge among them.
    for (int goal = 0; goal < 5; ++goal) {
        Manager().PlayAudioClip(SoundType::ONE_TARGET_COMPLETE, true);
    }
    Manager().PlayAudioClip(SoundType::MERGE, true);
    EXPECT_EQ(count("ONE_TARGET_COMPLETE"), SoundManager::MaxSameSoundPerFrame);
    EXPECT_EQ(count("MERGE"), 1) << "each sound has a cap of its own";

    // Running a frame is what resets the count; without it the next three requests would all be
    // refused.
    m_World.Frame();
    for (int goal = 0; goal < 3; ++goal) {
        Manager().PlayAudioClip(SoundType::ONE_TARGET_COMPLETE, true);
    }
    EXPECT_EQ(count("ONE_TARGET_COMPLETE"), 2 * SoundManager::MaxSameSoundPerFrame)
        << "the next frame starts its own count";
}

TEST_F(SoundManagerTest, WithoutContinueAnEffectWaitsForThePreviousToStop) {
    StartWith(1, 1);
    Manager().PlayAudioClip(SoundType::CLICK, false);
    // The request is dropped, not postponed: after the stop below, PICK has to be asked for again
    // before it is recorded.
    Manager().PlayAudioClip(SoundType::PICK, false);
    ASSERT_EQ(Effects().size(), 1u) << "the second is dropped while the first plays";
    Manager().StopSoundProcessor();
    EXPECT_FALSE(Audio().IsEffectPlaying());
    Manager().PlayAudioClip(SoundType::PICK, false);
    ASSERT_EQ(Effects().size(), 2u);
    EXPECT_EQ(Effects()[1].Clip, "PICK");
}

TEST_F(SoundManagerTest, SwitchSoundPublishesThenChangesWhatIsHeard) {
    StartWith(1, 1);
    SoundStateListener listener;
    listener.Audio = &Audio();
    // The delegate refers to the local listener, and the same delegate is needed to unregister it
    // at the end, as the event handler is shared and would otherwise keep a reference to a
    // listener that is gone.
    const auto handler = engine::Delegate<void()>::FromFunctor(&listener);
    EventHandler::RegisterEvent(EventID::m_change_sound_state, handler);
    // Clears the writes made while setting up, so that the count at the end covers only the two
    // SwitchSound calls.
    m_World.Preferences().ResetWriteCount();

    Manager().SwitchSound(false);
    ASSERT_EQ(listener.MutedWhenPublished.size(), 1u);
    EXPECT_FALSE(listener.MutedWhenPublished[0]) << "published before muting";
    Manager().PlayAudioClip(SoundType::MERGE, true);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_FALSE(Effects().back().Audible);

    Manager().SwitchSound(true);
    ASSERT_EQ(listener.MutedWhenPublished.size(), 2u);
    // Muted is what the listener should see although sound is being switched on: the event goes
    // out before the change, so it finds the state left by the previous call.
    EXPECT_TRUE(listener.MutedWhenPublished[1]);
    Manager().PlayAudioClip(SoundType::MERGE, true);
    ASSERT_EQ(Effects().size(), 2u);
    EXPECT_TRUE(Effects().back().Audible);

    EXPECT_EQ(Profile().GetSoundState(), 1);
    // The profile would read 1 here even if both calls had stored their value, off and then on.
    // The write count is what shows that nothing was stored.
    EXPECT_EQ(m_World.Preferences().WriteCount(), 0);
    EventHandler::UnregisterEvent(EventID::m_change_sound_state, handler);
}

TEST_F(SoundManagerTest, SwitchMusicMutesAndUnmutesWithoutStoring) {
    StartWith(1, 1);
    m_World.Preferences().ResetWriteCount();
    Manager().SwitchMusic(false);
    EXPECT_TRUE(Audio().MusicMuted());
    // The music keeps running under the mute, so switching it back on needs no new start.
    EXPECT_TRUE(Audio().IsMusicPlaying()) << "muting does not stop the music";
    Manager().SwitchMusic(true);
    EXPECT_FALSE(Audio().MusicMuted());
    EXPECT_EQ(Profile().GetMusicState(), 1);
    EXPECT_EQ(m_World.Preferences().WriteCount(), 0);
}

TEST_F(SoundManagerTest, SwitchingMusicOnAfterStartingMutedDoesNotStartIt) {
    StartWith(1, 0);
    // Lifts the mute and no more. Music is started at the first frame, and only if the setting is
    // on then; after that a call such as PlayBackgroundSound is needed.
    Manager().SwitchMusic(true);
    EXPECT_FALSE(Audio().MusicMuted());
    EXPECT_FALSE(Audio().IsMusicPlaying());
    EXPECT_TRUE(Audio().Music().empty());
}

TEST_F(SoundManagerTest, PlayBackgroundSoundReplacesTheMusic) {
    StartWith(1, 1);
    Manager().PlayBackgroundSound(SoundType::LEVEL_COMPLETE);
    // The first entry is the loop started by StartWith, the second is the replacement.
    ASSERT_EQ(Audio().Music().size(), 2u);
    EXPECT_EQ(Audio().Music()[1].Clip, "LEVEL_COMPLETE");
    EXPECT_TRUE(Audio().IsMusicPlaying());
    EXPECT_TRUE(Audio().MusicLoops()) << "the source's authored looping stays";
    EXPECT_EQ(Manager().BackgroundProcessor->GetClip(),
              Manager().getAudioClip(SoundType::LEVEL_COMPLETE));
}

TEST_F(SoundManagerTest, LookupTakesTheFirstRowOfTheType) {
    // The test owns this clip and must keep it alive for as long as its rows are looked up. 2205
    // samples at 22050 per second make a tenth of a second.
    auto other =
        std::make_unique<engine::AudioClip>("other", 22050, 1, std::vector<int16_t>(2205, 100));
    const engine::AudioClip* first = Manager().getAudioClip(SoundType::PICK);
    ASSERT_NE(first, nullptr);
    Manager().AudioClips.push_back({SoundType::PICK, other.get()});
    EXPECT_EQ(Manager().getAudioClip(SoundType::PICK), first);
    // Rows are searched from the front: the row added at the end changed nothing, while the same
    // row at the beginning takes over.
    Manager().AudioClips.insert(Manager().AudioClips.begin(), {SoundType::PICK, other.get()});
    EXPECT_EQ(Manager().getAudioClip(SoundType::PICK), other.get());
}

TEST_F(SoundManagerTest, TypeWithoutClipWarnsOnceAndPlaysNothing) {
    StartWith(1, 1);
    // Removes every MERGE row, not just the first, since a later row of the type would otherwise
    // be found.
    std::erase_if(Manager().AudioClips,
                  [](const SoundAudioClip& row) { return row.type == SoundType::MERGE; });

    EXPECT_EQ(Manager().getAudioClip(SoundType::MERGE), nullptr);
    Manager().PlayAudioClip(SoundType::MERGE, true);
    Manager().PlayAudioClip(SoundType::MERGE, true);
    EXPECT_TRUE(Effects().empty());
    // The old music is stopped even though there is no clip to follow it, so a missing clip leaves
    // silence instead of the previous track.
    Manager().PlayBackgroundSound(SoundType::MERGE);
    EXPECT_EQ(Audio().Music().size(), 1u) << "only the music started at the first frame";
    EXPECT_FALSE(Audio().IsMusicPlaying()) << "the old music was stopped, nothing replaced it";

    // Four calls have asked for MERGE by now: one direct lookup, two effects and one background
    // sound. The warning is given once per type, not once per call.
    EXPECT_EQ(m_World.Log().Count(LogLevel::WARNING, "No sound clip for MERGE"), 1);
    EXPECT_EQ(m_World.Log().CountContaining(LogLevel::WARNING, "No sound clip for"), 1);
    Manager().PlayAudioClip(SoundType::PICK, true);
    EXPECT_EQ(Effects().size(), 1u) << "other types still play";
}

TEST_F(SoundManagerTest, RowWhoseClipWasDestroyedCountsAsMissing) {
    auto clip = std::make_unique<engine::AudioClip>("short-lived", 22050, 1,
                                                    std::vector<int16_t>(2205, 100));
    // Put in front of the shipped CLICK row, so the lookup meets it first. The row does not own
    // the clip, and destroying the clip leaves the row in the table.
    Manager().AudioClips.insert(Manager().AudioClips.begin(), {SoundType::CLICK, clip.get()});
    clip.reset();
    // The first row of the type decides even when its clip is gone: the search does not move on to
    // the shipped CLICK row behind it.
    EXPECT_EQ(Manager().getAudioClip(SoundType::CLICK), nullptr);
    EXPECT_EQ(m_World.Log().Count(LogLevel::WARNING, "No sound clip for CLICK"), 1);
}

TEST(SoundManagerTemporaryTest, UnwiredManagerPlaysNothingAndDoesNotCrash) {
    TestWorld::Options options;
    // Without the first world there is no manager yet, so Instance() has to make a temporary one
    // that has neither clips nor sources assigned.
    options.BuildFirstWorld = false;
    TestWorld world(options);
    SoundManager* manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(SoundManager::isTemporaryInstance());
    // Runs the manager's start step as well, so that it too is shown to cope with nothing being
    // assigned.
    world.Frame();
    manager->PlayAudioClip(SoundType::MERGE, true);
    manager->PlayBackgroundSound(SoundType::MERGE);
    manager->StopSoundProcessor();
    manager->SwitchMusic(false);
    manager->SwitchSound(false);
    const auto& audio = dynamic_cast<engine::RecordingAudio&>(world.World().GetAudio());
    EXPECT_TRUE(audio.Effects().empty());
    EXPECT_TRUE(audio.Music().empty());
}

// --- the sound files ---

TEST_F(SoundManagerTest, EveryTypeAndTheMusicPlayTheirOwnFile) {
    namespace fs = std::filesystem;
    // A set keeps one copy of equal paths, so its final size reaches the number of types plus one
    // for the music only if no file is used twice.
    std::set<fs::path> files;
    for (const SoundType type : EnumUtil::FromEnumToArray<SoundType>()) {
        const std::string name(EnumUtil::ToName(type));
        SCOPED_TRACE(name);
        const engine::AudioClip* clip = Manager().getAudioClip(type);
        ASSERT_NE(clip, nullptr);
        // Enum name, clip name and file stem must all be the same, so a new SoundType needs a
        // sound file named exactly like it.
        EXPECT_EQ(clip->GetName(), name);
        EXPECT_EQ(clip->SourceFile().parent_path(), fs::path(SLIMEWELL_DATA_DIR) / "sounds");
        EXPECT_EQ(clip->SourceFile().stem(), name);
        EXPECT_TRUE(fs::is_regular_file(clip->SourceFile()));
        files.insert(clip->SourceFile());
    }
    const engine::AudioClip* music = Manager().BackgroundProcessor->GetClip();
    ASSERT_NE(music, nullptr);
    // The music's clip name differs from its file name: the next test provides the music as
    // Music.wav.
    EXPECT_EQ(music->GetName(), "MusicLoop");
    EXPECT_TRUE(fs::is_regular_file(music->SourceFile()));
    EXPECT_TRUE(Manager().BackgroundProcessor->Loop);
    files.insert(music->SourceFile());
    EXPECT_EQ(files.size(), EnumUtil::Count<SoundType>() + 1) << "no two sounds share a file";
    EXPECT_EQ(m_World.Log().CountContaining(LogLevel::ERROR, "Sound file missing"), 0);
}

// A sound folder with only some of the files: each missing one is named once, the rest play.
TEST(SoundFilesTest, AMissingFileIsNamedOnceAndOnlyItsSoundIsSilent) {
    namespace fs = std::filesystem;
    // Declared before the world, so it is destroyed after it and the files stay in place while the
    // world is alive.
    ScratchDirectory root;
    fs::create_directories(root.Path() / "sounds");
    const fs::path shipped = fs::path(SLIMEWELL_DATA_DIR) / "sounds";
    for (const char* name : {"MERGE.wav", "Music.wav"}) {
        fs::copy_file(shipped / name, root.Path() / "sounds" / name);
    }
    // A designer's own recording may be an OGG file.
    fs::copy_file(shipped / "PICK.wav", root.Path() / "sounds" / "PICK.ogg");
    TestWorld::Options options;
    options.BuildFirstWorld = false;
    options.AssetRoot = root.Path();
    TestWorld world(options);

    SoundManager& manager = SoundFiles::InstallSoundManager(world.World());

    EXPECT_NE(manager.getAudioClip(SoundType::MERGE), nullptr);
    ASSERT_NE(manager.getAudioClip(SoundType::PICK), nullptr);
    // The copy has the bytes of a WAV file under an .ogg name. What counts here is that the search
    // goes on to the second extension when there is no .wav.
    EXPECT_EQ(manager.getAudioClip(SoundType::PICK)->SourceFile().extension(), ".ogg");
    EXPECT_NE(manager.BackgroundProcessor->GetClip(), nullptr);
    EXPECT_EQ(manager.getAudioClip(SoundType::SUMMON), nullptr);
    const std::string summon = (root.Path() / "sounds" / "SUMMON").string() + ".wav (or .ogg)";
    EXPECT_EQ(world.Log().Count(LogLevel::ERROR, "Sound file missing: " + summon), 1);
    // Of the sound types only MERGE and PICK have a file, hence the minus 2. The music has one
    // too, but it is not a SoundType and so does not change the sum.
    EXPECT_EQ(world.Log().CountContaining(LogLevel::ERROR, "Sound file missing"),
              static_cast<int>(EnumUtil::Count<SoundType>()) - 2);
}

}  // namespace
