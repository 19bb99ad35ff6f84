#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "foundation/EventHandler.h"
#include "harness/TracingAudio.h"
#include "harness/TracingHaptics.h"
#include "services/ads/AdTrace.h"
#include "services/analytics/AnalyticsTrace.h"

namespace engine {
class IAudio;
class IHaptics;
class World;
}  // namespace engine

// The trace of a run: one JSON object per line, flushed as it is written, so a run that stops
// half-way still leaves every line it wrote. Lines:
//   {"seed":N,"version":"V","level":N}                      WriteHeader
//   {"t":T,"f":F,"ev":"name","arg":...}                     every publication on the global bus
//   {"t":T,"f":F,"log":"info|warning|error","msg":"..."}    every log line
//   {"t":T,"f":F,"sound":"clip"}                            effects and music through WrapAudio
//   {"t":T,"f":F,"vibrate":MS}                              each vibration through WrapHaptics
//   {"t":T,"f":F,"ad":"interstitial","what":"show"}         each step of the ad cycles (AdTrace)
//   {"t":T,"f":F,"analytics":"play_level_3"}                each analytics event, by name only
//   {"t":T,"f":F,"dump":{...}}                              WriteDump
// T is the world's game time in seconds with exactly three decimals, F its frame count. A line
// holds nothing that depends on addresses, the wall clock or hash order, so the same seed and the
// same input give the same file byte for byte.
//
// An event argument is written as null (no argument), "WIN"/"LOSE" (END_STATE),
// {"monster":"SLIME_2","x":3,"z":1}, {"target":"ROCK_1","x":..,"z":..},
// {"cell":"WET","x":..,"z":..}, or "?" for any other type. A null piece or cell pointer is null;
// x and z are null for a piece that has no cell yet. Several arguments make an array of these.
//
// The writer hears the log and the bus from its construction to its destruction. Emptying the
// game's tables with the world (its destruction) detaches it from the world: later lines keep
// the world's last time and the bus is no longer heard.
class TraceWriter final : private engine::ILogSink,
                          private IPublicationObserver,
                          private ISoundListener,
                          private IVibrationListener,
                          private IAdTraceListener,
                          private IAnalyticsTraceListener {
public:
    // Creates (or empties) the file. When it cannot be opened an error names it and every write
    // does nothing.
    TraceWriter(engine::World& world, std::filesystem::path path);
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_File.is_open(); }
    [[nodiscard]] const std::filesystem::path& Path() const { return m_Path; }

    // The first line: the run's seed, the build's version and the level the run starts on.
    void WriteHeader(uint64_t seed, int level);
    // The state of the game now: flow state, profile, board, goals and shown screens. Parts that
    // do not exist yet read as 0 or empty lists.
    void WriteDump();
    // `inner` wrapped so that every effect and music start is also written here. The result may
    // outlive this writer; it then only forwards.
    [[nodiscard]] std::unique_ptr<engine::IAudio> WrapAudio(std::unique_ptr<engine::IAudio> inner);
    // `inner` wrapped so that every vibration, with its length in milliseconds, is also written
    // here (whether the player's switch lets it through is decided before the device is asked).
    // The result may outlive this writer; it then only forwards.
    [[nodiscard]] std::unique_ptr<engine::IHaptics> WrapHaptics(
        std::unique_ptr<engine::IHaptics> inner);

private:
    void Write(const engine::LogEntry& entry) override;
    void OnPublish(std::string_view name, std::span<const PublishedArg> args) override;
    void OnSound(std::string_view clipName) override;
    void OnVibrate(int32_t milliseconds) override;
    void OnAdTrace(std::string_view kind, std::string_view what) override;
    void OnAnalyticsEvent(std::string_view eventName) override;

    // Writes `{"t":..,"f":..,` followed by the members of `body` (a JSON object text).
    void WriteTimed(const std::string& body);
    void WriteLine(const std::string& line);
    // Stops reading the world; called when the game's tables are emptied.
    void Detach();
    static void DetachAll();

    engine::World* m_World;
    double m_LastGameTime = 0.0;
    int64_t m_LastFrame = 0;
    std::filesystem::path m_Path;
    std::ofstream m_File;
    SoundListenerLink m_SoundLink;
    VibrationListenerLink m_VibrationLink;
};
