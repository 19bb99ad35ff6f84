/*
 * Tests how audio sources drive the world's audio device. The fixture gives the world a recording
 * device, which keeps a list of the sounds played per group, effects or music, and the tests read
 * those lists after calling a source. Several tests run once per group to show that both kinds
 * follow the same rules. Mute belongs to the group on the device and is shared by its sources,
 * while the clip and the loop flag belong to the source. A final test checks that haptic requests
 * end up as log lines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/LoggedHaptics.h"
#include "engine/RecordingAudio.h"
#include "engine/World.h"

namespace {

using engine::AudioSource;
using Kind = engine::AudioSource::Kind;

// The recording device reports a sound by its clip's name, so the name is how a test tells clips
// apart.
std::unique_ptr<engine::AudioClip> MakeClip(std::string name) {
    return std::make_unique<engine::AudioClip>(std::move(name), 22050, 1,
                                               std::vector<int16_t>(2205, 1000));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto device = std::make_unique<engine::RecordingAudio>();
        // The plain pointer is taken before the move, because the world owns the device from then
        // on. It stays usable for as long as the world keeps that device.
        m_Audio = device.get();
        m_World.SetAudio(std::move(device));
    }

    // Without a clip the source still belongs to its group, which is enough for asking about mute
    // or playing state.
    AudioSource& MakeSource(Kind kind, const engine::AudioClip* clip = nullptr) {
        AudioSource& source = m_World.CreateObject("Source").AddComponent<AudioSource>(kind);
        source.SetClip(clip);
        return source;
    }

    [[nodiscard]] const engine::RecordingAudio& Audio() const { return *m_Audio; }
    [[nodiscard]] const std::vector<engine::RecordingAudio::Played>& Group(Kind kind) const {
        return kind == Kind::MUSIC ? m_Audio->Music() : m_Audio->Effects();
    }
    [[nodiscard]] static Kind Other(Kind kind) {
        return kind == Kind::MUSIC ? Kind::EFFECTS : Kind::MUSIC;
    }

    engine::World m_World;
    engine::RecordingAudio* m_Audio = nullptr;
    // Declared after the world and therefore destroyed before it, while sources may still refer to
    // it. A source reads a destroyed clip as null, so that order is fine.
    std::unique_ptr<engine::AudioClip> m_Clip = MakeClip("blip");
};

struct KindCase {
    const char* Name;
    Kind SourceKind;
};
constexpr KindCase kKinds[] = {{"effects", Kind::EFFECTS}, {"music", Kind::MUSIC}};

TEST_F(AudioSourceTest, PlayAndStopReachOnlyTheSourcesGroup) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.Name);
        AudioSource& source = MakeSource(c.SourceKind, m_Clip.get());
        AudioSource& other = MakeSource(Other(c.SourceKind));
        // Both rounds share one world, so the lists may already hold sounds. In the music round
        // the effects list starts with the one sound of the first round, hence counts are compared
        // with those taken beforehand.
        const std::size_t before = Group(c.SourceKind).size();
        const std::size_t otherBefore = Group(Other(c.SourceKind)).size();

        source.Play();
        ASSERT_EQ(Group(c.SourceKind).size(), before + 1);
        EXPECT_EQ(Group(c.SourceKind).back().Clip, "blip");
        EXPECT_EQ(Group(Other(c.SourceKind)).size(), otherBefore);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_FALSE(other.IsPlaying());

        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioSourceTest, MusicLoopsOnlyWhenAskedTo) {
    AudioSource& music = MakeSource(Kind::MUSIC, m_Clip.get());
    // The flag is set ahead of each Play, and the device is read after it, so the test covers what
    // a start of the music does with the flag.
    music.Loop = true;
    music.Play();
    EXPECT_TRUE(Audio().MusicLoops());
    music.Loop = false;
    music.Play();
    EXPECT_FALSE(Audio().MusicLoops());
}

TEST_F(AudioSourceTest, MuteIsTheGroupsMuteAndMutedSourcesPlaySilently) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.Name);
        AudioSource& source = MakeSource(c.SourceKind, m_Clip.get());
        // Never touched by SetMute and never played, so the mute it reports can only come from the
        // shared group.
        AudioSource& sameGroup = MakeSource(c.SourceKind);
        AudioSource& other = MakeSource(Other(c.SourceKind));

        source.SetMute(true);
        EXPECT_TRUE(source.GetMute());
        EXPECT_TRUE(sameGroup.GetMute()) << "the device has one mute per group";
        EXPECT_FALSE(other.GetMute());
        source.Play();
        // Guards the call to back(), which is undefined on an empty list.
        ASSERT_FALSE(Group(c.SourceKind).empty());
        EXPECT_FALSE(Group(c.SourceKind).back().Audible);
        EXPECT_TRUE(source.IsPlaying()) << "a muted source still plays";

        source.SetMute(false);
        EXPECT_FALSE(sameGroup.GetMute());
        source.Play();
        // A new entry is checked here, as audibility is recorded per played sound and the earlier
        // silent entry stays in the list.
        EXPECT_TRUE(Group(c.SourceKind).back().Audible);
    }
}

TEST_F(AudioSourceTest, WithoutAClipPlayDoesNothing) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.Name);
        AudioSource& source = MakeSource(c.SourceKind);
        source.Play();
        EXPECT_TRUE(Group(c.SourceKind).empty());
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioSourceTest, DestroyedClipReadsAsEmptyAndIsNotPlayed) {
    auto clip = MakeClip("gone");
    AudioSource& source = MakeSource(Kind::MUSIC, clip.get());
    EXPECT_EQ(source.GetClip(), clip.get());
    // The source is not told that the clip is gone; it has to notice by itself that its reference
    // has died.
    clip.reset();
    EXPECT_EQ(source.GetClip(), nullptr);
    source.Play();
    EXPECT_TRUE(Audio().Music().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheSourcesClip) {
    auto pop = MakeClip("pop");
    AudioSource& source = MakeSource(Kind::EFFECTS, m_Clip.get());
    // The same clip is played twice in a row to show that the second shot adds a sound and does
    // not replace the first. The closing Play then proves that the source's own clip was kept.
    source.PlayOneShot(*pop);
    source.PlayOneShot(*pop);
    source.Play();
    ASSERT_EQ(Audio().Effects().size(), 3u);
    EXPECT_EQ(Audio().Effects()[0].Clip, "pop");
    EXPECT_EQ(Audio().Effects()[1].Clip, "pop");
    EXPECT_EQ(Audio().Effects()[2].Clip, "blip");
    EXPECT_EQ(source.GetClip(), m_Clip.get());
}

TEST_F(AudioSourceTest, OneShotOnMusicPlaysOnceOnTheStream) {
    auto jingle = MakeClip("jingle");
    AudioSource& music = MakeSource(Kind::MUSIC, m_Clip.get());
    // Switched on deliberately: a one-shot must not pick up the source's looping, or the jingle
    // would repeat.
    music.Loop = true;
    music.PlayOneShot(*jingle);
    ASSERT_EQ(Audio().Music().size(), 1u);
    EXPECT_EQ(Audio().Music()[0].Clip, "jingle");
    EXPECT_FALSE(Audio().MusicLoops());
    EXPECT_TRUE(Audio().Effects().empty());
}

TEST_F(AudioSourceTest, SourceThatStopsTakingPartStopsItsSound) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.Name);
        AudioSource& disabled = MakeSource(c.SourceKind, m_Clip.get());
        disabled.Play();
        disabled.SetEnabled(false);
        EXPECT_FALSE(disabled.IsPlaying());

        AudioSource& destroyed = MakeSource(c.SourceKind, m_Clip.get());
        destroyed.Play();
        m_World.Destroy(destroyed.GetGameObject());
        // Shows that the sounds really were started, so the silence checked next comes from
        // stopping them. The device is asked, because the source's object has just been destroyed.
        EXPECT_FALSE(Group(c.SourceKind).empty());
        EXPECT_FALSE(c.SourceKind == Kind::MUSIC ? Audio().IsMusicPlaying()
                                                 : Audio().IsEffectPlaying());
    }
}

TEST(LoggedHapticsTest, EachRequestIsOneInfoLineWithItsLength) {
    // Captures from here on, so it must come before the first request. Two requests of 40 and one
    // of 400 give the counts 2 and 1, so repeats are not merged.
    engine::LogCapture capture;
    engine::LoggedHaptics haptics;
    haptics.Vibrate(40);
    haptics.Vibrate(400);
    haptics.Vibrate(40);
    EXPECT_EQ(capture.Count(engine::LogLevel::INFO, "Vibrate 40 ms"), 2);
    EXPECT_EQ(capture.Count(engine::LogLevel::INFO, "Vibrate 400 ms"), 1);
}

}  // namespace
