#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"
#include "engine/Object.h"
#include "engine/RecordingAudio.h"

struct Mix_Chunk;

namespace engine::sdl {

// Sound through SDL_mixer. Effects are one-shots on a group of EFFECT_CHANNELS channels, so they
// overlap (when all are busy the oldest is cut); music plays on one channel of its own, reserved
// so that effects never take it, looping or once. A mute sets its source's volume to 0 and
// leaves it playing.
//
// Each clip is converted to the mixer's format on first use and kept until the clip is
// destroyed (checked whenever something is played). Only one mixer is open at a time.
//
// When no audio device can be opened (none in CI, say), it writes one warning and from then on
// only records requests, as RecordingAudio does; it never fails.
class MixerAudio final : public IAudio {
public:
    static constexpr int EFFECT_CHANNELS = 16;

    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False when requests are only recorded.
    [[nodiscard]] bool HasDevice() const { return m_Recorder == nullptr; }
    // What was asked of it while it had no device; null when it has one.
    [[nodiscard]] const RecordingAudio* Recorder() const { return m_Recorder.get(); }
    // Effect channels sounding now (silently too, when muted).
    [[nodiscard]] int PlayingEffectCount() const;
    // Clips whose converted samples are kept.
    [[nodiscard]] std::size_t CachedClipCount() const { return m_Clips.size(); }

    void PlayEffect(const AudioClip& clip) override;
    void StopEffects() override;
    [[nodiscard]] bool IsEffectPlaying() const override;
    void SetEffectsMuted(bool muted) override;
    [[nodiscard]] bool EffectsMuted() const override { return m_EffectsMuted; }

    void PlayMusic(const AudioClip& clip, bool loop) override;
    void StopMusic() override;
    [[nodiscard]] bool IsMusicPlaying() const override;
    void SetMusicMuted(bool muted) override;
    [[nodiscard]] bool MusicMuted() const override { return m_MusicMuted; }

private:
    struct Converted {
        Weak<const AudioClip> Source;
        std::vector<uint8_t> Bytes;  // owned here: the chunk only points at them
        Mix_Chunk* Chunk = nullptr;  // null when the clip could not be converted
    };

    // Opens the device; false (after the one warning) when there is none.
    bool Open();
    // The clip in the mixer's format, converted on first use; null when it cannot be played.
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void DropDestroyedClips();
    static void Release(Converted& converted);

    std::unique_ptr<RecordingAudio> m_Recorder;
    std::unordered_map<const AudioClip*, Converted> m_Clips;
    int m_Frequency = 0;
    uint16_t m_Format = 0;
    int m_Channels = 0;
    bool m_EffectsMuted = false;
    bool m_MusicMuted = false;
};

}  // namespace engine::sdl
