#pragma once

#include "engine/Audio.h"
#include "engine/Object.h"
#include "services/SoundType.h"

// One row of the sound table: the clip played for a sound type. The clip is owned by whoever
// authored the table; the row reads as having no clip once it is destroyed.
struct SoundAudioClip {
    SoundType type = SoundType::CLICK;
    engine::Weak<const engine::AudioClip> clip;
};
