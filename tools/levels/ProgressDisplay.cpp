/*
 * Counts finished runs and levels and writes the progress to the given stream in one of three
 * styles. RUN_LINES prints from RunDone, LEVEL_LINES from LevelDone, and BAR goes through Draw,
 * which returns at once for the other styles. The caller reports runs and levels separately, as
 * neither count is worked out from the other.
 */
#include "ProgressDisplay.h"

#include <algorithm>

namespace {

constexpr int kBarWidth = 30;

// Rounds to the nearest second and has no hours: 59.6 gives 1:00 and 3725 gives 62:05.
std::string Duration(double seconds) {
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace

ProgressDisplay::ProgressDisplay(std::FILE* out, ProgressStyle style, int levels, long runs)
    : m_Out(out),
      m_Style(style),
      m_Levels(levels),
      m_Runs(runs),
      m_Start(Clock::now()),
      m_LastDraw(m_Start) {
    Draw(true);
}

ProgressDisplay::~ProgressDisplay() {
    Finish();
}

void ProgressDisplay::RunDone() {
    ++m_RunsDone;
    if (m_Style == ProgressStyle::RUN_LINES) {
        std::fprintf(m_Out, "run %ld of %ld\n", m_RunsDone, m_Runs);
        std::fflush(m_Out);
        return;
    }
    Draw(false);
}

void ProgressDisplay::ExpectRuns(long runs) {
    // A total below the runs already done is raised to that count, so the time left does not turn
    // negative.
    m_Runs = std::max(runs, m_RunsDone);
    Draw(true);
}

void ProgressDisplay::LevelDone(const std::string& line) {
    ++m_LevelsDone;
    if (m_Style == ProgressStyle::RUN_LINES) {
        return;
    }
    if (m_Style == ProgressStyle::BAR) {
        // The level's line goes above the bar, which is drawn again below it.
        std::fprintf(m_Out, "\r\033[K%s\n", line.c_str());
        Draw(true);
    } else {
        std::fprintf(m_Out, "%s (%d of %d levels)\n", line.c_str(), m_LevelsDone, m_Levels);
        std::fflush(m_Out);
    }
}

void ProgressDisplay::Finish() {
    // Clearing m_Drawn makes a second call write nothing, such as the destructor's after an
    // explicit Finish.
    if (m_Style == ProgressStyle::BAR && m_Drawn) {
        std::fputs("\r\033[K", m_Out);
        std::fflush(m_Out);
        m_Drawn = false;
    }
}

std::string ProgressDisplay::Bar() const {
    const double share =
        m_Runs > 0 ? static_cast<double>(m_RunsDone) / static_cast<double>(m_Runs) : 1.0;
    // The fraction is cut off: 45 of 100 runs give 13.5, so 13 marks.
    const int filled = std::clamp(static_cast<int>(share * kBarWidth), 0, kBarWidth);
    const double elapsed = std::chrono::duration<double>(Clock::now() - m_Start).count();
    const double rate = elapsed > 0.0 ? static_cast<double>(m_RunsDone) / elapsed : 0.0;
    std::string left = "--:--";
    // Without a finished run there is no rate to divide by. With 40 of 100 runs done in 20 seconds
    // the rate is 2, leaving 0:30.
    if (rate > 0.0) {
        left = Duration(static_cast<double>(m_Runs - m_RunsDone) / rate);
    }
    char tail[128];
    std::snprintf(tail, sizeof tail, "] levels %d/%d  runs %ld/%ld  %.1f runs/s  %s left",
                  m_LevelsDone, m_Levels, m_RunsDone, m_Runs, rate, left.c_str());
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + tail;
}

void ProgressDisplay::Draw(bool force) {
    if (m_Style != ProgressStyle::BAR) {
        return;
    }
    const Clock::time_point now = Clock::now();
    const auto interval = std::chrono::duration<double>(1.0 / RedrawsPerSecond);
    // A skipped draw loses nothing, since the counts are in the members and the next draw shows
    // them.
    if (!force && m_Drawn && now - m_LastDraw < interval) {
        return;
    }
    m_LastDraw = now;
    std::fprintf(m_Out, "\r\033[K%s", Bar().c_str());
    std::fflush(m_Out);
    m_Drawn = true;
}
