/*
 * Runs the level tool as a child process and turns its output into a progress count and a result.
 * Start prepares the scratch folder, the pipe and the child. Poll, called once a frame, drains the
 * pipe, and once that has closed it collects the exit status and lets Finished read the result
 * file. Success, failure and Stop all release the child, the pipe and the folder through CloseAll,
 * which acts only on what is still held.
 */
#include "editor/LevelCheckProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/JsonNesting.h"
#include "flow/LevelConfigJson.h"
#include "flow/level/LevelConfig.h"
#include "foundation/persistence/SafeFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kToolName = "slimewell-levels";
constexpr const char* kLevelFile = "level.json";
constexpr const char* kResultFile = "levels.jsonl";
// What the tool puts before its own error lines.
constexpr std::string_view kToolPrefix = "slimewell-levels: ";
// The child's unread lines never need more than this; a longer line is cut.
constexpr std::size_t kPendingCapacity = 4096;

// "run K of N": K and N; none for any other line.
bool ReadRunLine(std::string_view line, int& done, int& runs) {
    constexpr std::string_view run = "run ";
    constexpr std::string_view of = " of ";
    if (!line.starts_with(run)) {
        return false;
    }
    line.remove_prefix(run.size());
    // For "run 57 of 200" the text left is "57 of 200": first becomes "57" and second "200".
    const std::size_t middle = line.find(of);
    if (middle == std::string_view::npos) {
        return false;
    }
    const std::string_view first = line.substr(0, middle);
    const std::string_view second = line.substr(middle + of.size());
    const auto [firstEnd, firstError] =
        std::from_chars(first.data(), first.data() + first.size(), done);
    const auto [secondEnd, secondError] =
        std::from_chars(second.data(), second.data() + second.size(), runs);
    // Each number must use up its whole piece, so "run 5 of 20x" is refused: parsing stops before
    // the x. done and runs may have been written by then, so they count only when this returns
    // true.
    return firstError == std::errc() && secondError == std::errc() &&
           firstEnd == first.data() + first.size() && secondEnd == second.data() + second.size();
}

}  // namespace

LevelCheckProcess::~LevelCheckProcess() {
    Stop();
}

void LevelCheckProcess::Start(const fs::path& tool, const LevelConfig& level, int runs,
                              const fs::path& dataRoot) {
    if (IsRunning()) {
        return;
    }
    CloseAll();
    m_State = State::IDLE;
    m_RunsDone = 0;
    m_Runs = runs;
    m_Result = {};
    m_Error.clear();
    m_LastSaid.clear();
    m_Pending.clear();
    // Reserved once here; Poll never fills it past this size, so reading does not allocate for it
    // during a run.
    m_Pending.reserve(kPendingCapacity);

    std::error_code error;
    if (!fs::is_regular_file(tool, error) || access(tool.c_str(), X_OK) != 0) {
        Fail(std::string(kToolName) + " is missing (looked for " + tool.string() + ")");
        return;
    }
    // mkdtemp replaces the X's in place, so pattern must be writable and afterwards holds the real
    // folder name.
    std::string pattern = (fs::temp_directory_path(error) / "slimewell-check-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr) {
        Fail("could not make a scratch folder for the check");
        return;
    }
    // From here on each Fail also removes the folder, because CloseAll finds m_Folder set.
    m_Folder = pattern;
    const fs::path levelFile = m_Folder / kLevelFile;
    std::string whyNot;
    if (!LevelConfigJson::SaveFile(levelFile, level, &whyNot)) {
        Fail("could not write the level for the check: " + whyNot);
        return;
    }

    int ends[2] = {-1, -1};
    // O_CLOEXEC keeps both original ends out of the started tool; the copy that adddup2 makes on
    // standard error does not carry the flag and stays open there.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        Fail("could not make a pipe for the check: " + std::string(std::strerror(errno)));
        return;
    }
    std::vector<std::string> arguments = {tool.string(),     "check",
                                          "--file",          levelFile.string(),
                                          "--runs",          std::to_string(runs),
                                          "--policy",        "aim",
                                          "--out",           m_Folder.string(),
                                          "--progress-lines"};
    if (!dataRoot.empty()) {
        arguments.push_back("--data-dir");
        arguments.push_back(dataRoot.string());
    }
    // argv points into the strings of arguments, so it is built after the last push_back, which
    // could move them, and arguments must live until posix_spawn returns.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that stopping the check ends its workers too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid; CloseAll relies on that when it
    // signals -m_Pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, tool.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never report the end of the pipe and Poll
    // would never finish the check.
    close(ends[1]);
    // posix_spawn returns its error number instead of setting errno, hence strerror(spawned)
    // below.
    if (spawned != 0) {
        close(ends[0]);
        Fail("could not start " + tool.string() + ": " + std::strerror(spawned));
        return;
    }
    // Without this, read in Poll would block the frame whenever the child is silent.
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    m_Pid = pid;
    m_Pipe = ends[0];
    m_PipeOpen = true;
    m_State = State::RUNNING;
}

void LevelCheckProcess::Poll() {
    if (!IsRunning()) {
        return;
    }
    while (m_PipeOpen) {
        char buffer[512];
        const ssize_t got = read(m_Pipe, buffer, sizeof buffer);
        if (got > 0) {
            // Room is at least one byte, as ReadLines empties a full buffer. With 4000 bytes
            // pending, a read of 512 keeps 96.
            const std::size_t room = kPendingCapacity - m_Pending.size();
            m_Pending.append(buffer, std::min(static_cast<std::size_t>(got), room));
            ReadLines();
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of pipe or a real error closes it; EAGAIN only means nothing more for this frame.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            close(m_Pipe);
            m_Pipe = -1;
            m_PipeOpen = false;
        }
        break;
    }
    // The exit status is collected only after the pipe has closed, so the child's last words are
    // in m_LastSaid before Finished needs them.
    if (m_PipeOpen) {
        return;
    }
    int status = 0;
    // WNOHANG gives 0 while the child is still ending; the next Poll asks again.
    const pid_t ended = waitpid(m_Pid, &status, WNOHANG);
    if (ended == m_Pid) {
        // The child is already reaped, so its pid is forgotten first; otherwise CloseAll, reached
        // through Finished, would signal and wait for an id that is no longer ours.
        m_Pid = -1;
        Finished(status);
    } else if (ended < 0 && errno != EINTR) {
        m_Pid = -1;
        Fail("lost the check: " + std::string(std::strerror(errno)));
    }
}

void LevelCheckProcess::ReadLines() {
    std::size_t start = 0;
    for (std::size_t end = m_Pending.find('\n'); end != std::string::npos;
         end = m_Pending.find('\n', start)) {
        const std::string_view line(m_Pending.data() + start, end - start);
        int done = 0;
        int runs = 0;
        if (ReadRunLine(line, done, runs)) {
            m_RunsDone = done;
            m_Runs = runs;
        } else if (!line.empty()) {
            m_LastSaid.assign(line.starts_with(kToolPrefix) ? line.substr(kToolPrefix.size())
                                                            : line);
        }
        start = end + 1;
    }
    // Drops the finished lines and keeps the unfinished tail, to be completed by a later read.
    m_Pending.erase(0, start);
    if (m_Pending.size() == kPendingCapacity) {
        m_Pending.clear();  // one line longer than all of it: passed over
    }
}

void LevelCheckProcess::Finished(int status) {
    const SafeFile::ReadResult read = SafeFile::ReadAll(m_Folder / kResultFile);
    const std::string text(read.Bytes.begin(), read.Bytes.end());
    // Without a newline find gives npos, and substr then takes the whole text as the line.
    const std::string firstLine = text.substr(0, text.find('\n'));
    if (const std::optional<std::string> tooDeep = engine::JsonNesting::Problem(firstLine)) {
        Fail("the check's result is " + *tooDeep);
        return;
    }
    // With exceptions off, bad or empty text gives a discarded value; is_object is false for it,
    // so it ends in the no-result branch below.
    const nlohmann::json line = nlohmann::json::parse(firstLine, nullptr, false);
    const bool exitedOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // An error written in the result line outranks both the exit status and anything said on
    // standard error.
    if (line.is_object() && line.contains("error") && line["error"].is_string()) {
        Fail(line["error"].get<std::string>());
        return;
    }
    const bool result = line.is_object() && line.contains("win_rate") &&
                        line["win_rate"].is_number() && line.contains("runs") &&
                        line["runs"].is_number_integer();
    if (!exitedOk || !result) {
        // The reason is the child's last other line if it said one, else the signal, else the exit
        // code, else the missing result. A silent child that exits with 3 gives "the check ended
        // with exit code 3".
        std::string why = m_LastSaid;
        if (why.empty()) {
            why = WIFSIGNALED(status)
                      ? "the check was ended by signal " + std::to_string(WTERMSIG(status))
                  : !exitedOk
                      ? "the check ended with exit code " + std::to_string(WEXITSTATUS(status))
                      : "the check wrote no result";
        }
        Fail(why);
        return;
    }
    m_Result.Runs = line["runs"].get<int>();
    m_Result.WinRate = line["win_rate"].get<double>();
    // Optional keys: Start reset m_Result, so an absent median stays empty and an absent label
    // stays blank.
    if (line.contains("median_summons_left") && line["median_summons_left"].is_number()) {
        m_Result.MedianSummonsLeft = line["median_summons_left"].get<double>();
    }
    if (line.contains("label") && line["label"].is_string()) {
        m_Result.Label = line["label"].get<std::string>();
    }
    m_State = State::DONE;
    CloseAll();
}

void LevelCheckProcess::Stop() {
    CloseAll();
    m_State = State::IDLE;
}

void LevelCheckProcess::Fail(std::string why) {
    m_Error = std::move(why);
    m_State = State::FAILED;
    CloseAll();
}

void LevelCheckProcess::CloseAll() {
    if (m_Pid > 0) {
        // The negative pid signals the whole group, workers included. The wait below blocks until
        // the tool itself has ended, and is repeated when a signal interrupts it.
        kill(-m_Pid, SIGTERM);
        int status = 0;
        while (waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_Pid = -1;
    }
    if (m_PipeOpen) {
        close(m_Pipe);
        m_Pipe = -1;
        m_PipeOpen = false;
    }
    // Removed after the wait, so the tool is no longer writing there. The error_code form reports
    // a failed removal without throwing, which matters because the destructor comes through here.
    if (!m_Folder.empty()) {
        std::error_code error;
        fs::remove_all(m_Folder, error);
        m_Folder.clear();
    }
}

fs::path FindLevelCheckTool() {
    char own[PATH_MAX];
    // readlink does not terminate its text, so the path is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", own, sizeof own - 1);
    if (length > 0) {
        const fs::path beside =
            fs::path(std::string(own, static_cast<std::size_t>(length))).parent_path() / kToolName;
        std::error_code error;
        if (fs::is_regular_file(beside, error)) {
            return beside;
        }
    }
#ifdef SLIMEWELL_LEVELS_TOOL
    return SLIMEWELL_LEVELS_TOOL;
#else
    // A bare relative name: Start looks for it in the working directory, not along PATH.
    return fs::path(kToolName);
#endif
}
