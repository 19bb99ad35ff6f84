/*
 * Runs the mixer on SDL's dummy driver, which needs no sound card, and checks what it reports: how
 * many effects play, whether music plays, how many clips it holds converted, and what it logs. The
 * fixture picks the driver through an environment variable before it creates the mixer, and the
 * clips are generated tones or WAV files written to a temporary folder. The fallback tests do
 * without the fixture; one of them looks at the recorder used when no device opens. One mixer
 * holds the device at a time, so the order in which mixers are made and destroyed matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/sdl/MixerAudio.h"

namespace {

using engine::AudioClip;
using engine::LogCapture;
using engine::LogLevel;
using engine::sdl::MixerAudio;

// Chooses SDL's audio driver for one test and puts the previous choice back after it.
class AudioDriver {
public:
    // An empty m_Previous means the variable was not set at all, and the destructor needs that to
    // choose between restoring and unsetting. The text is copied because a later setenv may
    // invalidate the pointer that getenv returned.
    explicit AudioDriver(const char* name) {
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) {
            m_Previous = previous;
        }
        // The last argument makes setenv replace a value that is already there.
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (m_Previous) {
            setenv("SDL_AUDIODRIVER", m_Previous->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    // A copy would put the old value back a second time, possibly while another driver choice is
    // in force.
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::optional<std::string> m_Previous;
};

// Seconds of a quiet tone, long enough to be still playing when a test looks.
std::unique_ptr<AudioClip> Tone(const std::string& name, int sampleRate = 22050, int channels = 1,
                                double seconds = 3.0) {
    // A frame holds one sample for each channel: 3 s of stereo at 44100 Hz is 132300 frames and
    // 264600 samples.
    const auto frames = static_cast<std::size_t>(sampleRate * seconds);
    std::vector<int16_t> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Dividing by the channel count gives the frame number, so stereo samples 0 and 1 both
        // take sin(0) and the channels carry the same wave. With zero channels the vector is empty
        // and the division is not reached. The peak of 2000 is far below the 16-bit limit of
        // 32767.
        samples[i] = static_cast<int16_t>(
            2000.0 * std::sin(static_cast<double>(i / static_cast<std::size_t>(channels)) * 0.1));
    }
    return std::make_unique<AudioClip>(name, sampleRate, channels, std::move(samples));
}

// SDL's dummy driver opens everywhere and plays in real time, like a sound card nobody hears.
class MixerAudioTest : public ::testing::Test {
protected:
    // The assertion is fatal, so without a device the test's body does not run.
    void SetUp() override {
        audio = std::make_unique<MixerAudio>();
        ASSERT_TRUE(audio->HasDevice()) << "the dummy audio driver should always open";
    }
    // Ends the mixer while the clips still exist. Left to the members' own order, reverse of
    // declaration, song and pop would go before it.
    void TearDown() override { audio.reset(); }

    // Declared first, so the variable is set before SetUp creates the mixer, and destroyed last,
    // so the old value returns once the mixer is gone.
    AudioDriver driver{"dummy"};
    std::unique_ptr<MixerAudio> audio;
    std::unique_ptr<AudioClip> pop = Tone("pop");
    std::unique_ptr<AudioClip> song = Tone("song", 44100, 2);
};

TEST_F(MixerAudioTest, EffectsOverlapUntilStopped) {
    EXPECT_FALSE(audio->IsEffectPlaying());
    // One clip started three times counts as three sounds. The tone lasts 3 s, so none should have
    // ended by the time of the count.
    audio->PlayEffect(*pop);
    audio->PlayEffect(*pop);
    audio->PlayEffect(*pop);
    EXPECT_EQ(audio->PlayingEffectCount(), 3);
    EXPECT_TRUE(audio->IsEffectPlaying());
    audio->StopEffects();
    EXPECT_EQ(audio->PlayingEffectCount(), 0);
    EXPECT_FALSE(audio->IsEffectPlaying());
}

TEST_F(MixerAudioTest, MoreEffectsThanChannelsCutTheOldestAndLeaveTheMusic) {
    audio->PlayMusic(*song, true);
    // Four more starts than channels leave the count at the number of channels, so the extra ones
    // must take over channels in use. The music started before all of them; that it survives shows
    // it is not among the sounds that can be cut.
    for (int i = 0; i < MixerAudio::EFFECT_CHANNELS + 4; ++i) {
        audio->PlayEffect(*pop);
    }
    EXPECT_EQ(audio->PlayingEffectCount(), MixerAudio::EFFECT_CHANNELS);
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->StopEffects();
    EXPECT_TRUE(audio->IsMusicPlaying()) << "stopping the effects leaves the music";
}

TEST_F(MixerAudioTest, MutedSourcesKeepPlayingSilently) {
    // Both mutes are set before anything plays, so this covers sounds that start muted: they must
    // still count as playing.
    audio->SetEffectsMuted(true);
    audio->SetMusicMuted(true);
    EXPECT_TRUE(audio->EffectsMuted());
    EXPECT_TRUE(audio->MusicMuted());
    audio->PlayEffect(*pop);
    audio->PlayMusic(*song, true);
    EXPECT_TRUE(audio->IsEffectPlaying());
    EXPECT_TRUE(audio->IsMusicPlaying());

    audio->SetEffectsMuted(false);
    EXPECT_FALSE(audio->EffectsMuted());
    EXPECT_TRUE(audio->MusicMuted()) << "each source has its own mute";
    EXPECT_TRUE(audio->IsEffectPlaying());
}

TEST_F(MixerAudioTest, OneMusicAtATime) {
    audio->PlayMusic(*song, true);
    // Replaces the song, so a single StopMusic is enough for silence. It is not looped, but its 3
    // s keep it playing through the check.
    audio->PlayMusic(*pop, false);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->PlayingEffectCount(), 0) << "music is not an effect";
    audio->StopMusic();
    EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST_F(MixerAudioTest, EachClipIsConvertedOnceAndDroppedWhenDestroyed) {
    // The cache counts clips and not plays: pop twice and song once make 2.
    audio->PlayEffect(*pop);
    audio->PlayEffect(*pop);
    audio->PlayMusic(*song, false);
    EXPECT_EQ(audio->CachedClipCount(), 2u);

    auto shortClip = Tone("tick", 8000, 1, 0.5);
    audio->PlayEffect(*shortClip);
    EXPECT_EQ(audio->CachedClipCount(), 3u);
    // Both clips are destroyed while their sounds may still be playing, so the mixer must cope
    // with a clip that goes before its sound ends.
    shortClip.reset();
    pop.reset();
    // The song was already converted as music, so playing it as an effect adds no entry: 3 less
    // tick and pop is 1.
    audio->PlayEffect(*song);
    EXPECT_EQ(audio->CachedClipCount(), 1u);
    EXPECT_TRUE(audio->IsEffectPlaying());
}

TEST_F(MixerAudioTest, AClipThatCannotBePlayedIsReportedOnce) {
    LogCapture capture;
    // Zero channels make the clip unplayable although it has 100 samples. Two plays must give one
    // warning, so the failure has to be remembered for the clip.
    const AudioClip broken("broken", 22050, 0, std::vector<int16_t>(100, 0));
    audio->PlayEffect(broken);
    audio->PlayEffect(broken);
    EXPECT_FALSE(audio->IsEffectPlaying());
    EXPECT_EQ(capture.CountContaining(LogLevel::WARNING, "broken"), 1);

    // A valid format with no samples is a different case: nothing plays, yet it is not an error.
    const AudioClip silent("silent", 22050, 1, {});
    audio->PlayEffect(silent);
    EXPECT_FALSE(audio->IsEffectPlaying());
    EXPECT_EQ(capture.CountContaining(LogLevel::ERROR, ""), 0);
}

// A mono 16-bit WAV file of `seconds` of a quiet tone, as a sound designer would hand one in.
void WriteWav(const std::filesystem::path& file, double seconds) {
    const int rate = 22050;
    const auto frames = static_cast<uint32_t>(rate * seconds);
    // WAV stores numbers low byte first. Shifting byte by byte gives that order on any machine:
    // 22050 is 0x5622 and goes out as 22 56 00 00.
    auto u32 = [](std::ofstream& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto u16 = [](std::ofstream& out, uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    // Counts the bytes after this field: 4 for WAVE, 24 for the whole fmt chunk and 8 for the head
    // of the data chunk make 36, plus two bytes for each frame. For 2 s that is 44100 frames and
    // 88236 bytes.
    u32(out, 36 + frames * 2);
    out << "WAVEfmt ";
    // The fmt fields have a fixed order: chunk length 16, format 1 for plain PCM, one channel,
    // sample rate, bytes per second, bytes per frame, bits per sample. A change to the channels or
    // the sample width has to be carried into the later fields and both sizes.
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, rate);
    u32(out, rate * 2);
    u16(out, 2);
    u16(out, 16);
    out << "data";
    u32(out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        // Goes through int16_t first, because converting a negative double straight to an unsigned
        // type is undefined. From int16_t it wraps in a defined way: -1 becomes 0xFFFF.
        u16(out, static_cast<uint16_t>(static_cast<int16_t>(2000.0 * std::sin(i * 0.1))));
    }
}

class MixerAudioFileTest : public MixerAudioTest {
protected:
    // The process id keeps test processes that run side by side out of each other's folder. Tests
    // of one process use the same name in turn.
    std::filesystem::path m_Folder =
        std::filesystem::temp_directory_path() / ("mixer-files-" + std::to_string(::getpid()));
    void SetUp() override {
        // The override replaces the base method, so it has to be called for a mixer to exist. A
        // fatal failure in there leaves only that method: the folder is still made, and TearDown
        // still runs to remove it.
        MixerAudioTest::SetUp();
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override {
        // The mixer goes first, so the files are deleted only after nothing can be playing from
        // them.
        MixerAudioTest::TearDown();
        std::filesystem::remove_all(m_Folder);
    }
};

TEST_F(MixerAudioFileTest, ASoundFileIsReadOnceAndPlaysAsAnEffectOrAsMusic) {
    WriteWav(m_Folder / "pop.wav", 2.0);
    // Two clips share one file, and the cache counts clips and not paths: three plays of these two
    // give 2 entries.
    const AudioClip effect("pop", m_Folder / "pop.wav");
    const AudioClip music("loop", m_Folder / "pop.wav");
    LogCapture capture;

    audio->PlayEffect(effect);
    audio->PlayEffect(effect);
    audio->PlayMusic(music, true);

    EXPECT_EQ(audio->PlayingEffectCount(), 2);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->CachedClipCount(), 2u);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(MixerAudioFileTest, AMissingOrDamagedFileIsNamedOnceAndPlaysNothing) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loop reads it.
    std::ofstream(m_Folder / "damaged.wav") << "RIFF but nothing after it";
    for (const char* name : {"missing.wav", "damaged.wav"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = m_Folder / name;
        const AudioClip clip(name, file);
        // A new capture for each name, so the one expected error belongs to this file alone.
        LogCapture capture;

        audio->PlayEffect(clip);
        audio->PlayEffect(clip);

        EXPECT_FALSE(audio->IsEffectPlaying());
        EXPECT_EQ(capture.CountContaining(LogLevel::ERROR,
                                          "Could not read the sound file " + file.string()),
                  1);
    }
}

TEST_F(MixerAudioTest, ASecondMixerOnlyRecords) {
    LogCapture capture;
    // The fixture's mixer already holds the device, so this one gets none and warns. Its play
    // leaves the fixture's count at 0, and the same clip played on the first mixer then gives 1.
    MixerAudio second;
    EXPECT_FALSE(second.HasDevice());
    EXPECT_EQ(capture.CountContaining(LogLevel::WARNING, "already in use"), 1);
    second.PlayEffect(*pop);
    EXPECT_EQ(audio->PlayingEffectCount(), 0) << "the second one does not play on the first";
    audio->PlayEffect(*pop);
    EXPECT_EQ(audio->PlayingEffectCount(), 1);
}

TEST(MixerAudioFallback, WithNoDeviceItWarnsOnceAndRecords) {
    // Must come before the mixer, which opens its device on construction. SDL knows no driver of
    // this name, so the opening fails.
    AudioDriver driver("no_such_audio_driver");
    LogCapture capture;
    MixerAudio audio;
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(capture.CountContaining(LogLevel::WARNING, "No audio device"), 1);
    EXPECT_EQ(capture.Entries().size(), 1u);
    ASSERT_NE(audio.Recorder(), nullptr);

    const auto pop = Tone("pop", 22050, 1, 0.1);
    const auto song = Tone("song", 22050, 1, 0.1);
    audio.PlayEffect(*pop);
    // The recorder notes for each play whether it was audible at that moment: the mute silences
    // the second play and leaves the entry of the first as it was.
    audio.SetEffectsMuted(true);
    audio.PlayEffect(*pop);
    EXPECT_TRUE(audio.EffectsMuted());
    EXPECT_TRUE(audio.IsEffectPlaying());
    ASSERT_EQ(audio.Recorder()->Effects().size(), 2u);
    EXPECT_TRUE(audio.Recorder()->Effects()[0].Audible);
    EXPECT_FALSE(audio.Recorder()->Effects()[1].Audible);
    audio.StopEffects();
    EXPECT_FALSE(audio.IsEffectPlaying());

    audio.PlayMusic(*song, true);
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_TRUE(audio.Recorder()->MusicLoops());
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(capture.Entries().size(), 1u) << "nothing more is said after the one warning";
}

TEST(MixerAudioFallback, TheDeviceOpensAgainOnceTheFirstMixerIsGone) {
    AudioDriver driver("dummy");
    {
        // The inner block ends this mixer, which must give the device back; while it lived,
        // another mixer would get no device, as ASecondMixerOnlyRecords shows.
        MixerAudio first;
        ASSERT_TRUE(first.HasDevice());
    }
    MixerAudio again;
    EXPECT_TRUE(again.HasDevice());
    const auto pop = Tone("pop");
    again.PlayEffect(*pop);
    EXPECT_TRUE(again.IsEffectPlaying());
}

}  // namespace
