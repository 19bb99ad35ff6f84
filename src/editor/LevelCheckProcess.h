#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct LevelConfig;

// The map maker's check of the level being drawn: the level bot's tool, slimewell-levels, plays
// it in a child process while the editor goes on drawing frames.
//
// Start writes the level to a file of its own in a fresh scratch folder (atomically) and starts
//   <tool> check --file <folder>/level.json --runs R --policy aim --out <folder>
//              --progress-lines --data-dir <data root>
// with posix_spawn from that argument list (no shell ever reads it), in a process group of its
// own. The child's standard error comes back through a pipe read without waiting, once a frame
// (Poll): each "run K of N" line moves the progress on, any other line is kept as the last thing
// it said. When it has ended, its result is the first line of <folder>/levels.jsonl. The scratch
// folder goes when the check ends, and so does the child with its workers when the check is
// stopped or this object is destroyed.
class LevelCheckProcess {
public:
    enum class State { IDLE, RUNNING, DONE, FAILED };

    struct Result {
        int Runs = 0;
        double WinRate = 0.0;
        // None without a win.
        std::optional<double> MedianSummonsLeft;
        // "easy", "hard", "super hard".
        std::string Label;
    };

    LevelCheckProcess() = default;
    ~LevelCheckProcess();
    LevelCheckProcess(const LevelCheckProcess&) = delete;
    LevelCheckProcess& operator=(const LevelCheckProcess&) = delete;

    // Starts checking `level` with `runs` runs; FAILED, with the reason in Error, when the tool is
    // missing or the level or the child could not be made. Nothing happens while one runs.
    void Start(const std::filesystem::path& tool, const LevelConfig& level, int runs,
               const std::filesystem::path& dataRoot);
    // Reads what the child has written since the last call, without waiting, and notices its
    // end. Called once a frame; reads into a buffer of its own that does not grow in a run.
    void Poll();
    // Ends a running child and its workers and waits for them; the check is forgotten (IDLE).
    void Stop();

    [[nodiscard]] State GetState() const { return m_State; }
    [[nodiscard]] bool IsRunning() const { return m_State == State::RUNNING; }
    [[nodiscard]] int RunsDone() const { return m_RunsDone; }
    [[nodiscard]] int Runs() const { return m_Runs; }
    // DONE only.
    [[nodiscard]] const Result& GetResult() const { return m_Result; }
    // FAILED only: why, in words.
    [[nodiscard]] const std::string& Error() const { return m_Error; }

private:
    void Fail(std::string why);
    void ReadLines();
    void Finished(int status);
    void CloseAll();

    State m_State = State::IDLE;
    pid_t m_Pid = -1;
    int m_Pipe = -1;
    bool m_PipeOpen = false;
    std::filesystem::path m_Folder;
    std::string m_Pending;
    std::string m_LastSaid;
    int m_RunsDone = 0;
    int m_Runs = 0;
    Result m_Result;
    std::string m_Error;
};

// Where the editor finds slimewell-levels: beside the running program's own file when it is
// there, else where the build puts it.
[[nodiscard]] std::filesystem::path FindLevelCheckTool();
