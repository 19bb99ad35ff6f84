/*
 * Runs a fixed set of child processes, each joined to this one by two pipes, and shares out jobs
 * over them from a single thread. Start must come before Run, which gives each worker one job,
 * polls the busy ones and hands a worker its next job as soon as its answer is complete. A
 * worker's Busy flag, Job and Pending text carry its state between reads. When a worker fails, the
 * whole pool is stopped and emptied, so it needs a new Start before it can do more work.
 */
#include "WorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace {

// Bytes read from a worker at a time.
constexpr std::size_t kReadChunk = 4096;

std::string ErrnoText(int number) {
    return std::strerror(number);
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// A write to a pipe may take only part of the bytes, so the rest is tried again until nothing is
// left; an interrupted write is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

WorkerPool::~WorkerPool() {
    StopAll();
}

bool WorkerPool::Start(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments, int count, std::string& error) {
    // A worker that dies must not take the pool down with it: writing to it then fails instead.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string programText = program.string();
    std::vector<char*> argv;
    // These pointers borrow the caller's strings and programText, which stay alive until the last
    // spawn. The casts are there only because posix_spawn's signature wants char*.
    argv.push_back(const_cast<char*>(programText.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    for (int i = 0; i < count; ++i) {
        int toWorker[2] = {-1, -1};
        int fromWorker[2] = {-1, -1};
        // Close-on-exec keeps a later worker from inheriting the pipe ends of earlier ones. If it
        // held a copy of another worker's input, closing that input here would not give that
        // worker its end of file, and StopAll would wait on it.
        if (pipe2(toWorker, O_CLOEXEC) != 0 || pipe2(fromWorker, O_CLOEXEC) != 0) {
            error = "could not make a pipe for a worker: " + ErrnoText(errno);
            CloseIfOpen(toWorker[0]);
            CloseIfOpen(toWorker[1]);
            StopAll();
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copies on 0 and 1 stay open in the worker; every other end closes at exec.
        posix_spawn_file_actions_adddup2(&actions, toWorker[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromWorker[1], STDOUT_FILENO);
        pid_t pid = -1;
        const int spawned =
            posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The child has its own copies now. Keeping the write end of its output open here would
        // mean that read never reports end of file when the worker dies.
        close(toWorker[0]);
        close(fromWorker[1]);
        if (spawned != 0) {
            error = "could not start the worker " + programText + ": " + ErrnoText(spawned);
            close(toWorker[1]);
            close(fromWorker[0]);
            StopAll();
            return false;
        }
        Worker worker;
        worker.Pid = pid;
        worker.Input = toWorker[1];
        worker.Output = fromWorker[0];
        m_Workers.push_back(std::move(worker));
    }
    return true;
}

bool WorkerPool::Send(Worker& worker, std::size_t job, const std::string& line) {
    // Marked before writing, so that a failed write can still be reported with the job it was for.
    worker.Job = job;
    worker.Busy = true;
    return WriteAll(worker.Input, line + "\n");
}

bool WorkerPool::Run(const std::vector<std::string>& jobs,
                     const std::function<void(std::size_t, std::string_view)>& onAnswer,
                     std::string& error) {
    std::size_t next = 0;
    std::size_t answered = 0;
    // The message is built before StopAll, which clears m_Workers and leaves `worker` referring to
    // nothing. The job is counted from 1 for the reader: index 2 of 10 jobs reads "job 3 of 10".
    const auto failed = [&](const Worker& worker, const std::string& why) {
        error = "a worker " + why + " while it played job " + std::to_string(worker.Job + 1) +
                " of " + std::to_string(jobs.size()) + " (" + jobs[worker.Job] + ")";
        StopAll();
        return false;
    };
    for (Worker& worker : m_Workers) {
        if (next < jobs.size() && !Send(worker, next, jobs[next])) {
            return failed(worker, "could not be given work");
        }
        // Counts on even when the jobs have run out: 4 workers and 2 jobs leave it at 4. Later
        // uses only test whether it is below the number of jobs, and the workers without a job
        // stay idle and are not polled.
        ++next;
    }
    std::vector<pollfd> watched;
    // Runs parallel to `watched`, so the entry at w owns the descriptor polled at w. The pointers
    // stay good because m_Workers changes only in StopAll, after which Run returns.
    std::vector<Worker*> owners;
    char chunk[kReadChunk];
    while (answered < jobs.size()) {
        watched.clear();
        owners.clear();
        for (Worker& worker : m_Workers) {
            if (worker.Busy) {
                watched.push_back({worker.Output, POLLIN, 0});
                owners.push_back(&worker);
            }
        }
        // Reached when the pool holds no workers, as before Start or after a failed Run; polling
        // nothing without a timeout would wait forever.
        if (watched.empty()) {
            error = "no worker is left to play the remaining jobs";
            return false;
        }
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = "waiting for the workers failed: " + ErrnoText(errno);
            StopAll();
            return false;
        }
        for (std::size_t w = 0; w < watched.size(); ++w) {
            // Any event counts, not just POLLIN: a worker that has gone shows as a hang-up, and
            // the read below then returns 0.
            if (watched[w].revents == 0) {
                continue;
            }
            Worker& worker = *owners[w];
            const ssize_t got = read(worker.Output, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // End of file or a read error while a job was still open. Both pipe ends are closed
            // before waiting, so a worker that is still running sees its input end.
            if (got <= 0) {
                CloseIfOpen(worker.Input);
                CloseIfOpen(worker.Output);
                int status = 0;
                waitpid(worker.Pid, &status, 0);
                const std::string how =
                    WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                        : "exited with " + std::to_string(WEXITSTATUS(status));
                // The process has been waited for, so StopAll must not wait for it again.
                worker.Pid = -1;
                return failed(worker, how);
            }
            worker.Pending.append(chunk, static_cast<std::size_t>(got));
            // A read can end anywhere in a line, so text gathers until a line break comes. "ab"
            // followed by "c\nde" gives the answer "abc" and leaves "de" for later.
            std::size_t lineEnd = worker.Pending.find('\n');
            while (lineEnd != std::string::npos && worker.Busy) {
                // The view points into Pending, which the next line erases from, so the callback
                // must copy whatever it wants to keep.
                onAnswer(worker.Job, std::string_view(worker.Pending).substr(0, lineEnd));
                worker.Pending.erase(0, lineEnd + 1);
                worker.Busy = false;
                ++answered;
                if (next < jobs.size()) {
                    if (!Send(worker, next, jobs[next])) {
                        return failed(worker, "could not be given work");
                    }
                    ++next;
                }
                lineEnd = worker.Pending.find('\n');
            }
        }
    }
    return true;
}

void WorkerPool::StopAll() {
    // Every input is closed before the first wait, so the workers can all finish at the same time
    // instead of one after another.
    for (Worker& worker : m_Workers) {
        CloseIfOpen(worker.Input);
    }
    for (Worker& worker : m_Workers) {
        // Closed before the wait, so a worker blocked on writing to a full pipe gets an error
        // instead of holding up waitpid.
        CloseIfOpen(worker.Output);
        if (worker.Pid > 0) {
            int status = 0;
            waitpid(worker.Pid, &status, 0);
            worker.Pid = -1;
        }
    }
    // Leaves the pool empty, so a second call, such as the destructor's after a failed Run, finds
    // nothing to do.
    m_Workers.clear();
}
