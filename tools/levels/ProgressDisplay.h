#pragma once

#include <chrono>
#include <cstdio>
#include <string>

// Shows how far a check has come.
enum class ProgressStyle {
    // On a terminal: one bar redrawn in place, at most RedrawsPerSecond times a second, with the
    // levels done, the runs per second and the time left.
    BAR,
    // Anywhere else (a file, a pipe, a CI log): one plain line per level done, nothing redrawn.
    LEVEL_LINES,
    // For a program that shows the progress itself: "run K of N" a line as each run is done.
    RUN_LINES,
};

class ProgressDisplay {
public:
    static constexpr double RedrawsPerSecond = 10.0;

    ProgressDisplay(std::FILE* out, ProgressStyle style, int levels, long runs);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void RunDone();
    // The runs in all are now thought to be `runs` (for work whose length shows as it goes).
    void ExpectRuns(long runs);
    // A level's runs are all in; `line` tells how it went.
    void LevelDone(const std::string& line);
    // Clears the bar, so what follows starts on a clean line.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    void Draw(bool force);
    [[nodiscard]] std::string Bar() const;

    std::FILE* m_Out;
    ProgressStyle m_Style;
    int m_Levels;
    long m_Runs;
    int m_LevelsDone = 0;
    long m_RunsDone = 0;
    Clock::time_point m_Start;
    Clock::time_point m_LastDraw;
    bool m_Drawn = false;
};
