#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Worker processes that take jobs one line at a time on their standard input and answer each
// with one line on their standard output, in order. Each worker has one job at a time; a job
// goes to whichever worker is free first, so which worker does which job varies, and callers must
// not depend on it (the answers are handed back with their job's index).
//
// The workers are started with posix_spawn from a program path and a list of arguments: no shell
// ever reads them.
class WorkerPool {
public:
    WorkerPool() = default;
    // Closes the workers' input (they finish and leave) and waits for them.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts `count` copies of `program` with `arguments` (not counting the program itself).
    // False, with the reason in `error`, when one could not be started; those started are ended.
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               int count, std::string& error);

    // Hands every job (a line without its line break) to the workers and calls `onAnswer` with the
    // job's index and the answer's line as each comes back. False, with the reason in `error`, when
    // a worker stopped before answering a job it had been given.
    bool Run(const std::vector<std::string>& jobs,
             const std::function<void(std::size_t job, std::string_view answer)>& onAnswer,
             std::string& error);

private:
    struct Worker {
        pid_t Pid = -1;
        int Input = -1;   // the worker's standard input, written here
        int Output = -1;  // the worker's standard output, read here
        std::string Pending;
        std::size_t Job = 0;
        bool Busy = false;
    };

    bool Send(Worker& worker, std::size_t job, const std::string& line);
    // Ends the workers (their input closed) and waits for them to leave.
    void StopAll();

    std::vector<Worker> m_Workers;
};
