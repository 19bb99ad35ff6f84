/*
 * Plays clips on SDL_mixer channels, or hands each request to a recorder when the device did not
 * open. The constructor settles which of the two it is for the object's whole life, so the play,
 * stop and mute methods test m_Recorder first. Playing goes through ChunkFor, which keeps
 * converted clips in a map keyed by the clip's address; stopping and muting act on channels alone.
 * The mixer thread reads the converted samples while they sound, so a chunk has to be gone before
 * its bytes are.
 */
#include "engine/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <string>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

// Channel 0 is the music's; 1 to EFFECT_CHANNELS are the effects' group.
constexpr int MUSIC_CHANNEL = 0;
// Doubles as the number of channels below the group, which is how Open uses it to reserve the
// music's.
constexpr int FIRST_EFFECT_CHANNEL = 1;
constexpr int EFFECTS_GROUP = 1;
// Also keeps the channel count within the Uint8 that SDL_BuildAudioCVT takes.
constexpr int MAX_CLIP_CHANNELS = 8;

// SDL_mixer keeps its channels in process-wide state: one owner at a time.
bool g_MixerInUse = false;

int Volume(bool muted) {
    return muted ? 0 : MIX_MAX_VOLUME;
}

}  // namespace

// The recorder exists exactly when Open failed, and HasDevice relies on that. Opening is not tried
// again later.
MixerAudio::MixerAudio() {
    if (!Open()) {
        m_Recorder = std::make_unique<RecordingAudio>();
    }
}

// Without a device this object took nothing to give back, and g_MixerInUse may be set for another
// mixer, so it must stay as it is.
MixerAudio::~MixerAudio() {
    if (!HasDevice()) {
        return;
    }
    // -1 means every channel: nothing may still be reading samples when the clips are released.
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : m_Clips) {
        Release(converted);
    }
    m_Clips.clear();
    // Undoes Open in reverse order, after the chunks are freed. The flag is cleared last, when the
    // device is free for the next mixer.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_MixerInUse = false;
}

// Each failure gives back what was started before it, and g_MixerInUse is set only on full
// success, so a false result leaves nothing for the destructor to undo.
bool MixerAudio::Open() {
    if (g_MixerInUse) {
        Log::Warning("The audio device is already in use; sounds are not played");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() +
                     "); sounds are not played");
        return false;
    }
    if (Mix_OpenAudioDevice(
            MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, MIX_DEFAULT_CHANNELS, 1024, nullptr,
            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Log::Warning(std::string("No audio device (") + Mix_GetError() +
                     "); sounds are not played");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The two ALLOW flags let the device pick another rate or channel count than asked for.
    // ChunkFor converts to the values read here, not to the requested ones.
    Mix_QuerySpec(&m_Frequency, &m_Format, &m_Channels);
    // 1 + 16 = 17 channels, numbered 0 to 16.
    Mix_AllocateChannels(FIRST_EFFECT_CHANNEL + EFFECT_CHANNELS);
    Mix_ReserveChannels(FIRST_EFFECT_CHANNEL);
    // Both ends are inclusive, hence the - 1: channels 1 to 16.
    Mix_GroupChannels(FIRST_EFFECT_CHANNEL, FIRST_EFFECT_CHANNEL + EFFECT_CHANNELS - 1,
                      EFFECTS_GROUP);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    g_MixerInUse = true;
    return true;
}

// The chunk goes before the bytes because a chunk made from raw samples points into them. An entry
// whose clip could not be loaded has no chunk, and only its bytes are cleared.
void MixerAudio::Release(Converted& converted) {
    if (converted.Chunk != nullptr) {
        Mix_FreeChunk(converted.Chunk);  // halts any channel still playing it
        converted.Chunk = nullptr;
    }
    converted.Bytes.clear();
}

void MixerAudio::DropDestroyedClips() {
    for (auto it = m_Clips.begin(); it != m_Clips.end();) {
        if (it->second.Source.Get() == nullptr) {
            Release(it->second);
            it = m_Clips.erase(it);
        } else {
            ++it;
        }
    }
}

// Destroyed clips are dropped before the lookup: a new clip can be allocated at a dead one's
// address and would otherwise find the old sound.
Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip) {
    DropDestroyedClips();
    if (const auto found = m_Clips.find(&clip); found != m_Clips.end()) {
        return found->second.Chunk;
    }
    // The entry is added before anything can fail, so a clip that cannot be played stays in the
    // map with a null chunk. Later requests return that null at once, without another try or
    // another log line.
    Converted& converted = m_Clips[&clip];
    converted.Source = Weak<const AudioClip>(&clip);

    if (!clip.SourceFile().empty()) {
        // SDL_mixer reads the file and converts it to the device's format in one go.
        converted.Chunk = Mix_LoadWAV(clip.SourceFile().string().c_str());
        if (converted.Chunk == nullptr) {
            Log::Error("Could not read the sound file " + clip.SourceFile().string() + ": " +
                       Mix_GetError());
        }
        return converted.Chunk;
    }
    const int channels = clip.Channels();
    // Ruling out 0 channels here also keeps the remainder below from dividing by zero.
    if (clip.SampleRate() <= 0 || channels <= 0 || channels > MAX_CLIP_CHANNELS) {
        Log::Warning("The sound " + clip.GetName() + " has " + std::to_string(channels) +
                     " channels at " + std::to_string(clip.SampleRate()) + " Hz; it is not played");
        return nullptr;
    }
    // A trailing part of a frame has no sample for every channel: leave it out.
    const std::size_t sampleCount =
        clip.Samples().size() - clip.Samples().size() % static_cast<std::size_t>(channels);
    // With two channels, 7 samples count as 6 and a single one as 0.
    if (sampleCount == 0) {
        return nullptr;  // silence: nothing to play
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), clip.SampleRate(),
                          m_Format, static_cast<Uint8>(m_Channels), m_Frequency) < 0) {
        Log::Warning("Could not convert the sound " + clip.GetName() + ": " + SDL_GetError());
        return nullptr;
    }
    const std::size_t sourceBytes = sampleCount * sizeof(int16_t);
    // SDL converts in place and may need more room than the source on the way: 1000 samples are
    // 2000 bytes, and a len_mult of 2 makes the buffer 4000.
    converted.Bytes.resize(sourceBytes * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(converted.Bytes.data(), clip.Samples().data(), sourceBytes);
    // Nothing is needed when the clip already has the device's rate, format and channels.
    if (cvt.needed != 0) {
        cvt.buf = converted.Bytes.data();
        cvt.len = static_cast<int>(sourceBytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Could not convert the sound " + clip.GetName() + ": " + SDL_GetError());
            converted.Bytes.clear();
            return nullptr;
        }
        // Cuts off the unused rest of the work buffer, which would otherwise be played as sound.
        converted.Bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        converted.Bytes.resize(sourceBytes);
    }
    // Comes after the last resize because the chunk keeps this pointer. Bytes must not be resized
    // again while the chunk lives; growth of the map is harmless, since it does not move its
    // elements.
    converted.Chunk =
        Mix_QuickLoad_RAW(converted.Bytes.data(), static_cast<Uint32>(converted.Bytes.size()));
    if (converted.Chunk == nullptr) {
        Log::Warning("Could not load the sound " + clip.GetName() + ": " + Mix_GetError());
        converted.Bytes.clear();
    }
    return converted.Chunk;
}

void MixerAudio::PlayEffect(const AudioClip& clip) {
    if (m_Recorder) {
        m_Recorder->PlayEffect(clip);
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return;
    }
    // -1 when every effect channel is busy; then the one playing longest is halted and reused.
    int channel = Mix_GroupAvailable(EFFECTS_GROUP);
    if (channel < 0) {
        channel = Mix_GroupOldest(EFFECTS_GROUP);
        if (channel < 0) {
            return;
        }
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, Volume(m_EffectsMuted));
    // The last argument counts repeats after the first pass: 0 plays once, and -1, used for
    // looping music, goes on until halted.
    Mix_PlayChannel(channel, chunk, 0);
}

void MixerAudio::StopEffects() {
    if (m_Recorder) {
        m_Recorder->StopEffects();
        return;
    }
    Mix_HaltGroup(EFFECTS_GROUP);
}

// The recorder tells only whether an effect is playing, so without a device the count is 0 or 1.
int MixerAudio::PlayingEffectCount() const {
    if (m_Recorder) {
        return m_Recorder->IsEffectPlaying() ? 1 : 0;
    }
    int playing = 0;
    for (int channel = FIRST_EFFECT_CHANNEL; channel < FIRST_EFFECT_CHANNEL + EFFECT_CHANNELS;
         ++channel) {
        playing += Mix_Playing(channel) != 0 ? 1 : 0;
    }
    return playing;
}

bool MixerAudio::IsEffectPlaying() const {
    return PlayingEffectCount() > 0;
}

// The flag is stored before the recorder is tested, so EffectsMuted answers the same in both
// modes. The loop reaches effects already sounding; PlayEffect applies the flag to later ones.
void MixerAudio::SetEffectsMuted(bool muted) {
    m_EffectsMuted = muted;
    if (m_Recorder) {
        m_Recorder->SetEffectsMuted(muted);
        return;
    }
    for (int channel = FIRST_EFFECT_CHANNEL; channel < FIRST_EFFECT_CHANNEL + EFFECT_CHANNELS;
         ++channel) {
        Mix_Volume(channel, Volume(muted));
    }
}

void MixerAudio::PlayMusic(const AudioClip& clip, bool loop) {
    if (m_Recorder) {
        m_Recorder->PlayMusic(clip, loop);
        return;
    }
    // The old music is halted even when the new clip turns out to be unplayable, so a failed
    // change leaves silence rather than the previous tune.
    Mix_Chunk* chunk = ChunkFor(clip);
    Mix_HaltChannel(MUSIC_CHANNEL);
    if (chunk == nullptr) {
        return;
    }
    Mix_Volume(MUSIC_CHANNEL, Volume(m_MusicMuted));
    Mix_PlayChannel(MUSIC_CHANNEL, chunk, loop ? -1 : 0);
}

void MixerAudio::StopMusic() {
    if (m_Recorder) {
        m_Recorder->StopMusic();
        return;
    }
    Mix_HaltChannel(MUSIC_CHANNEL);
}

bool MixerAudio::IsMusicPlaying() const {
    if (m_Recorder) {
        return m_Recorder->IsMusicPlaying();
    }
    return Mix_Playing(MUSIC_CHANNEL) != 0;
}

void MixerAudio::SetMusicMuted(bool muted) {
    m_MusicMuted = muted;
    if (m_Recorder) {
        m_Recorder->SetMusicMuted(muted);
        return;
    }
    Mix_Volume(MUSIC_CHANNEL, Volume(muted));
}

}  // namespace engine::sdl
