#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

// A sound: either interleaved signed 16-bit samples in CPU memory, or a sound file (WAV, OGG)
// that the audio device reads when it first plays it. Devices convert it on first use.
class AudioClip final : public Object {
public:
    // A clip of the sound file `file`; it holds no samples of its own (SampleRate 0).
    AudioClip(std::string name, std::filesystem::path file)
        : m_Name(std::move(name)), m_SampleRate(0), m_Channels(0), m_File(std::move(file)) {}
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
        : m_Name(std::move(name)),
          m_SampleRate(sampleRate),
          m_Channels(channels),
          m_Samples(std::move(samples)) {}

    [[nodiscard]] const std::string& GetName() const { return m_Name; }
    [[nodiscard]] int SampleRate() const { return m_SampleRate; }
    [[nodiscard]] int Channels() const { return m_Channels; }
    [[nodiscard]] const std::vector<int16_t>& Samples() const { return m_Samples; }
    // The sound file the device reads; empty for a clip of samples.
    [[nodiscard]] const std::filesystem::path& SourceFile() const { return m_File; }
    [[nodiscard]] double Seconds() const {
        return m_SampleRate > 0 && m_Channels > 0
                   ? static_cast<double>(m_Samples.size()) / (m_SampleRate * m_Channels)
                   : 0.0;
    }

private:
    std::string m_Name;
    int m_SampleRate;
    int m_Channels;
    std::vector<int16_t> m_Samples;
    std::filesystem::path m_File;
};

// The audio device: effects as overlapping one-shots on a group of channels, one music stream.
// Each of the two has its own mute; a muted effect still "plays" (silently), as a muted source
// does on a phone.
class IAudio {
public:
    virtual ~IAudio() = default;
    virtual void PlayEffect(const AudioClip& clip) = 0;
    virtual void StopEffects() = 0;
    [[nodiscard]] virtual bool IsEffectPlaying() const = 0;
    virtual void SetEffectsMuted(bool muted) = 0;
    [[nodiscard]] virtual bool EffectsMuted() const = 0;

    virtual void PlayMusic(const AudioClip& clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    [[nodiscard]] virtual bool IsMusicPlaying() const = 0;
    virtual void SetMusicMuted(bool muted) = 0;
    [[nodiscard]] virtual bool MusicMuted() const = 0;
};

}  // namespace engine
