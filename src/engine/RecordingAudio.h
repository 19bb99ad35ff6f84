#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

// An audio device that plays nothing and remembers every request: what headless runs and tests
// use. An effect counts as playing from its request until StopEffects (lengths are not timed).
class RecordingAudio final : public IAudio {
public:
    struct Played {
        std::string Clip;
        bool Audible = true;  // false when its source was muted
    };

    void PlayEffect(const AudioClip& clip) override {
        m_Effects.push_back({clip.GetName(), !m_EffectsMuted});
        m_EffectPlaying = true;
    }
    void StopEffects() override { m_EffectPlaying = false; }
    [[nodiscard]] bool IsEffectPlaying() const override { return m_EffectPlaying; }
    void SetEffectsMuted(bool muted) override { m_EffectsMuted = muted; }
    [[nodiscard]] bool EffectsMuted() const override { return m_EffectsMuted; }

    void PlayMusic(const AudioClip& clip, bool loop) override {
        m_Music.push_back({clip.GetName(), !m_MusicMuted});
        m_MusicLoops = loop;
        m_MusicPlaying = true;
    }
    void StopMusic() override { m_MusicPlaying = false; }
    [[nodiscard]] bool IsMusicPlaying() const override { return m_MusicPlaying; }
    void SetMusicMuted(bool muted) override { m_MusicMuted = muted; }
    [[nodiscard]] bool MusicMuted() const override { return m_MusicMuted; }

    [[nodiscard]] const std::vector<Played>& Effects() const { return m_Effects; }
    [[nodiscard]] const std::vector<Played>& Music() const { return m_Music; }
    [[nodiscard]] bool MusicLoops() const { return m_MusicLoops; }

private:
    std::vector<Played> m_Effects;
    std::vector<Played> m_Music;
    bool m_EffectPlaying = false;
    bool m_EffectsMuted = false;
    bool m_MusicPlaying = false;
    bool m_MusicMuted = false;
    bool m_MusicLoops = false;
};

}  // namespace engine
