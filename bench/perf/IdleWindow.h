#pragma once

#include <filesystem>
#include <functional>
#include <string>

// The game binary's idle home screen in a real window, on a virtual X display (Xvfb): its CPU
// share (every thread of the game process, the GL rasteriser's included) over a stretch of wall
// time after a warm-up, and its peak resident memory.
struct IdleWindowResult {
    bool Measured = false;
    // Why nothing was measured.
    std::string Reason;
    double CpuShareOfACore = 0.0;  // 1.0 = one core busy the whole time
    // The virtual display's own process over the same stretch (not part of the game's share).
    double DisplayServerCpuShare = 0.0;
    double PeakResidentMegabytes = 0.0;
    // What the game said it draws with ("Window on x11, drawn with opengl").
    std::string Renderer;
};

struct IdleWindowOptions {
    std::filesystem::path GameBinary;
    // Holds the profile and the game's log; made empty first.
    std::filesystem::path WorkDir;
    double WarmUpSeconds = 3.0;
    double MeasureSeconds = 5.0;
    // Called once a second with the seconds left.
    std::function<void(double secondsLeft)> Progress;
};

[[nodiscard]] IdleWindowResult MeasureIdleWindow(const IdleWindowOptions& options);
