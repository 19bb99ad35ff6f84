/*
 * Runs the game in a real window on a private X display and reads from /proc how much CPU time it
 * uses while idle. The display server starts first and tells its number through a pipe; the game
 * is then started with that number in its environment and its output sent to a log. After a
 * warm-up, CPU time is sampled before and after a stretch of wall time, and the difference gives
 * the share of a core. Both processes are held by objects that end and reap them, so an early
 * return leaves neither running.
 */
#include "IdleWindow.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/SqlitePreferenceStore.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long the virtual display may take to come up, and a child to end once asked.
constexpr int DISPLAY_START_MILLISECONDS = 10000;
constexpr auto CHILD_END_TIMEOUT = std::chrono::seconds(3);

// A child process started from an argument list (no shell), ended by its own id when this goes.
class Child {
public:
    Child() = default;
    // Two copies would hold one process id, and both would signal and reap it.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { End(); }

    // `extraEnv` ("NAME=value") is added to this program's environment. Open descriptors without
    // close-on-exec stay open in the child; `output`, when given, receives its standard output
    // and error.
    bool Start(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv,
               const std::optional<std::filesystem::path>& output) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<std::string> envText;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            const bool replaced =
                std::any_of(extraEnv.begin(), extraEnv.end(), [text](const std::string& extra) {
                    // The compared prefix includes the '=': for "DISPLAY=:1" it is "DISPLAY=", so
                    // an inherited "DISPLAY=:0" is dropped but "DISPLAYS=x" stays. Every extra
                    // entry needs its '=', as a prefix of length 0 would match everything.
                    const std::size_t name = extra.find('=') + 1;
                    return text.substr(0, name) == std::string_view(extra).substr(0, name);
                });
            if (!replaced) {
                envText.emplace_back(text);
            }
        }
        envText.insert(envText.end(), extraEnv.begin(), extraEnv.end());
        // Pointers are taken only once envText is complete, since adding to it could move the
        // strings.
        std::vector<char*> envp;
        for (std::string& entry : envText) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);

        // The actions run in the child in the order they are added: standard output is opened
        // first, then standard error is made a duplicate of it, so both write to one file at one
        // offset. Without `output` the child keeps this program's streams.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (output) {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output->c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        }
        const int error =
            posix_spawnp(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            m_Pid = -1;
        }
        return m_Pid > 0;
    }

    [[nodiscard]] pid_t Pid() const { return m_Pid; }

    // Also reaps: once waitpid reports the child's end the id is cleared, so no later signal can
    // reach another process that was given the same number. Pid() is -1 from then on.
    [[nodiscard]] bool Running() {
        if (m_Pid <= 0) {
            return false;
        }
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
            m_Pid = -1;
            return false;
        }
        return true;
    }

    // Asks the child to end (SIGTERM: SDL turns it into a quit), then insists.
    void End() {
        if (!Running()) {
            return;
        }
        kill(m_Pid, SIGTERM);
        const Clock::time_point deadline = Clock::now() + CHILD_END_TIMEOUT;
        while (Running() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (Running()) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
            m_Pid = -1;
        }
    }

private:
    pid_t m_Pid = -1;
};

// User + system CPU seconds of every thread of the process so far; empty once it is gone.
std::optional<double> CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) {
        return std::nullopt;
    }
    // The name in parentheses may hold spaces: the fields are counted after its closing one.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double userTicks = 0.0;
    double systemTicks = 0.0;
    // Field 3 (state) is the first after the name; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) {
            userTicks = std::stod(field);
        } else if (index == 15) {
            systemTicks = std::stod(field);
        }
    }
    // Clock ticks become seconds: 300 user and 100 system ticks at 100 a second give 4.0.
    return (userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The peak resident set (VmHWM) in megabytes; 0 when unknown.
double PeakResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // stod skips the leading blanks and stops before the unit: "VmHWM: 51200 kB" gives
            // 51200 / 1024 = 50.0.
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

// Starts Xvfb on a display number it picks itself (-displayfd) and returns that number.
std::optional<std::string> StartVirtualDisplay(Child& server, std::string& reason) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        reason = "no pipe to hear the virtual display's number";
        return std::nullopt;
    }
    // Only the write end is meant to pass into Xvfb, which is told its number on the command line.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    const bool started = server.Start({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen",
                                       "0", "1280x1024x24", "-nolisten", "tcp"},
                                      {}, std::filesystem::path("/dev/null"));
    // With this copy closed, Xvfb holds the last write end, so if it exits early the read below
    // returns 0 at once instead of waiting out the deadline.
    close(pipeFds[1]);
    if (!started) {
        close(pipeFds[0]);
        reason = "Xvfb could not be started (scripts/install-deps.sh installs xvfb)";
        return std::nullopt;
    }
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(DISPLAY_START_MILLISECONDS);
    // The number may come in pieces, so text is gathered until the newline that ends it. Each poll
    // waits 100 ms at most, which keeps the deadline checked.
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        if (poll(&wait, 1, 100) > 0) {
            char buffer[16];
            const ssize_t read = ::read(pipeFds[0], buffer, sizeof buffer);
            if (read <= 0) {
                break;
            }
            number.append(buffer, static_cast<std::size_t>(read));
        }
    }
    close(pipeFds[0]);
    const std::size_t end = number.find('\n');
    if (end == std::string::npos || end == 0) {
        reason = "Xvfb did not say which display it opened";
        return std::nullopt;
    }
    // "99" and a newline give "99", which the caller turns into DISPLAY=:99.
    return number.substr(0, end);
}

// Takes the first log line holding the marker and drops whatever stands before it.
std::string RendererLine(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find("Window on ");
        if (at != std::string::npos) {
            return line.substr(at);
        }
    }
    return "renderer not reported";
}

}  // namespace

IdleWindowResult MeasureIdleWindow(const IdleWindowOptions& options) {
    IdleWindowResult result;
    std::error_code error;
    std::filesystem::remove_all(options.WorkDir, error);
    std::filesystem::create_directories(options.WorkDir / "profile", error);
    if (error) {
        result.Reason = "could not make " + options.WorkDir.string() + ": " + error.message();
        return result;
    }
    // A profile past the first lesson, so the game opens on the home screen and stays there.
    engine::SqlitePreferenceStore::Open(options.WorkDir / "profile" / "preferences.db")
        ->SetInt("DoTut01", 1);

    // Declared before the game, so on any return the game is destroyed, and thus ended, before the
    // display it draws on.
    Child server;
    const std::optional<std::string> display = StartVirtualDisplay(server, result.Reason);
    if (!display) {
        return result;
    }
    const std::filesystem::path log = options.WorkDir / "game.log";
    Child game;
    if (!game.Start({options.GameBinary.string(), "--profile-dir",
                     (options.WorkDir / "profile").string(), "--seed", "7", "--ads", "nofill"},
                    {"DISPLAY=:" + *display}, log)) {
        result.Reason = "could not start " + options.GameBinary.string();
        return result;
    }

    // Waits in steps of up to a second and gives up once the game is found to have ended.
    // `shownAfter` adds the time of later phases, so with 3 s of warm-up and 5 s of measuring the
    // progress runs from 8 down to 5, then from 5 towards 0.
    const auto waitWatching = [&](double seconds, double shownAfter) {
        const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(seconds));
        while (Clock::now() < end && game.Running()) {
            const double left = std::chrono::duration<double>(end - Clock::now()).count();
            if (options.Progress) {
                options.Progress(left + shownAfter);
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(1.0, left)));
        }
    };
    waitWatching(options.WarmUpSeconds, options.MeasureSeconds);
    const std::optional<double> cpuBefore = CpuSeconds(game.Pid());
    const std::optional<double> serverBefore = CpuSeconds(server.Pid());
    const Clock::time_point measureStart = Clock::now();
    waitWatching(options.MeasureSeconds, 0.0);
    const std::optional<double> cpuAfter = CpuSeconds(game.Pid());
    const std::optional<double> serverAfter = CpuSeconds(server.Pid());
    // The elapsed time is taken from the clock, as sleeps may overrun the seconds asked for.
    const double wall = std::chrono::duration<double>(Clock::now() - measureStart).count();
    if (!game.Running() || !cpuBefore || !cpuAfter) {
        result.Reason = "the game closed before the measurement ended (see " + log.string() + ")";
        return result;
    }
    // Read while the game still runs, since its /proc entry loses this figure when it ends.
    result.PeakResidentMegabytes = PeakResidentMegabytes(game.Pid());
    // 0.5 CPU seconds over 5 s of wall time give 0.1; several busy threads can take it above 1.
    result.CpuShareOfACore = (*cpuAfter - *cpuBefore) / wall;
    if (serverBefore && serverAfter) {
        result.DisplayServerCpuShare = (*serverAfter - *serverBefore) / wall;
    }
    game.End();
    server.End();
    result.Renderer = RendererLine(log);
    result.Measured = true;
    return result;
}
