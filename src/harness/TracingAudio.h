#pragma once

#include <memory>
#include <string_view>

#include "engine/Audio.h"

// Told of every sound a TracingAudio is asked to play.
class ISoundListener {
public:
    virtual ~ISoundListener() = default;
    virtual void OnSound(std::string_view clipName) = 0;
};

// The link from a device to its listener. The listener sets it to null before it dies, so the
// device (owned by the world) may outlive it and simply stops reporting.
using SoundListenerLink = std::shared_ptr<ISoundListener*>;

// An audio device that forwards everything to the real one and reports each effect and each
// music start to its listener, before the real device plays it.
class TracingAudio final : public engine::IAudio {
public:
    // A null `inner` is replaced by a recording device, so the decorator is always usable.
    TracingAudio(std::unique_ptr<engine::IAudio> inner, SoundListenerLink listener);

    [[nodiscard]] engine::IAudio& Inner() { return *m_Inner; }

    void PlayEffect(const engine::AudioClip& clip) override;
    void StopEffects() override { m_Inner->StopEffects(); }
    [[nodiscard]] bool IsEffectPlaying() const override { return m_Inner->IsEffectPlaying(); }
    void SetEffectsMuted(bool muted) override { m_Inner->SetEffectsMuted(muted); }
    [[nodiscard]] bool EffectsMuted() const override { return m_Inner->EffectsMuted(); }

    void PlayMusic(const engine::AudioClip& clip, bool loop) override;
    void StopMusic() override { m_Inner->StopMusic(); }
    [[nodiscard]] bool IsMusicPlaying() const override { return m_Inner->IsMusicPlaying(); }
    void SetMusicMuted(bool muted) override { m_Inner->SetMusicMuted(muted); }
    [[nodiscard]] bool MusicMuted() const override { return m_Inner->MusicMuted(); }

private:
    void Report(const engine::AudioClip& clip) const;

    std::unique_ptr<engine::IAudio> m_Inner;
    SoundListenerLink m_Listener;
};
