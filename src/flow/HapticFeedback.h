#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "flow/GameEnums.h"
#include "foundation/EventSubscriptions.h"

// The moments the player feels: a short buzz on every merge, longer ones on the board's
// explosion (two top-level slimes merged) and on a won level.
enum class HapticPulse { MERGE, EXPLOSION, WIN };

// The length of each moment's buzz, one row per pulse.
struct HapticPulseLength {
    HapticPulse Pulse;
    int32_t Milliseconds;
};
inline constexpr std::array<HapticPulseLength, 3> HapticPulseLengths{{
    {HapticPulse::MERGE, 35},
    {HapticPulse::EXPLOSION, 320},
    {HapticPulse::WIN, 450},
}};

// Feels the moments through the root's Vibrate, which obeys the player's vibration switch. The
// win is heard on "end_game"; the merge and the explosion, which publish no event of their own,
// call Pulse where they happen. Lives on the root's object for the whole run.
//
// Subscribes when it wakes (removed when destroyed): "end_game".
class HapticFeedback : public engine::Component {
public:
    [[nodiscard]] static constexpr int32_t MillisecondsOf(HapticPulse pulse) {
        for (const HapticPulseLength& row : HapticPulseLengths) {
            if (row.Pulse == pulse) {
                return row.Milliseconds;
            }
        }
        return 0;
    }
    // One buzz of `pulse`'s length through the running root; nothing without a root or with
    // vibration switched off. Allocates nothing.
    static void Pulse(HapticPulse pulse);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // WIN: the win's buzz. A loss is felt as nothing.
    void OnEndGame(::END_STATE state);

    EventSubscriptions m_Events;
};
