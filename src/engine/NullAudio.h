#pragma once

#include "engine/Audio.h"

namespace engine {

// An audio device that plays nothing and keeps no history, only what a caller may ask back (what
// is playing, what is muted): for long runs without sound, where a recorder would grow.
class NullAudio final : public IAudio {
public:
    void PlayEffect(const AudioClip& /*clip*/) override { m_EffectPlaying = true; }
    void StopEffects() override { m_EffectPlaying = false; }
    [[nodiscard]] bool IsEffectPlaying() const override { return m_EffectPlaying; }
    void SetEffectsMuted(bool muted) override { m_EffectsMuted = muted; }
    [[nodiscard]] bool EffectsMuted() const override { return m_EffectsMuted; }

    void PlayMusic(const AudioClip& /*clip*/, bool /*loop*/) override { m_MusicPlaying = true; }
    void StopMusic() override { m_MusicPlaying = false; }
    [[nodiscard]] bool IsMusicPlaying() const override { return m_MusicPlaying; }
    void SetMusicMuted(bool muted) override { m_MusicMuted = muted; }
    [[nodiscard]] bool MusicMuted() const override { return m_MusicMuted; }

private:
    bool m_EffectPlaying = false;
    bool m_EffectsMuted = false;
    bool m_MusicPlaying = false;
    bool m_MusicMuted = false;
};

}  // namespace engine
