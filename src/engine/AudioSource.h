#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

// A source on the world's audio device. The device has one group of effect channels and one
// music stream, each with its own mute, so a source is of one of the two kinds and its mute is
// its group's mute: two sources of the same kind share it.
class AudioSource final : public Component {
public:
    enum class Kind {
        EFFECTS,  // overlapping one-shots on the effect channels
        MUSIC,    // the single music stream; playing replaces what plays
    };

    explicit AudioSource(Kind kind = Kind::EFFECTS) : m_Kind(kind) {}

    [[nodiscard]] Kind GetKind() const { return m_Kind; }

    // The clip Play starts; reads as null once the clip is destroyed.
    [[nodiscard]] const AudioClip* GetClip() const { return m_Clip.Get(); }
    void SetClip(const AudioClip* clip) { m_Clip = clip; }

    // Whether Play repeats the clip until stopped (music only: effects always play once).
    bool Loop = false;

    // A muted source still plays, silently.
    [[nodiscard]] bool GetMute() const;
    void SetMute(bool mute);

    // Starts the clip: music replaces the stream's clip (looping as set), an effect is added to
    // the sounds already playing. Nothing without a clip.
    void Play();
    // Plays `clip` once without touching the source's own clip. On a music source this replaces
    // the stream, since the device has only one.
    void PlayOneShot(const AudioClip& clip);
    // Stops the source's group: the music stream, or every effect.
    void Stop();
    [[nodiscard]] bool IsPlaying() const;

protected:
    // A source that stops taking part stops what its group plays, so nothing keeps sounding
    // from a source that is gone.
    void OnDisable() override;

private:
    [[nodiscard]] IAudio& Device() const;

    Kind m_Kind;
    Weak<const AudioClip> m_Clip;
};

}  // namespace engine
