#pragma once

// Runs slimewell-levels itself from a test, as a person would from a shell but with no shell in
// between.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "flow/ScratchDirectory.h"

extern char** environ;

struct ToolRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs slimewell-levels with `arguments` in `folder`, as a person would from a shell (but with no
// shell in between), and collects what it printed. `path`, when given, is the PATH it searches.
inline ToolRun RunTool(const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments,
                       const std::string* path = nullptr) {
    const std::filesystem::path outFile = folder / "tool.out";
    const std::filesystem::path errFile = folder / "tool.err";
    std::vector<char*> argv;
    std::string program = SLIMEWELL_LEVELS;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (path == nullptr || !std::string_view(*entry).starts_with("PATH=")) {
            environment.emplace_back(*entry);
        }
    }
    if (path != nullptr) {
        environment.push_back("PATH=" + *path);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    ToolRun run;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "could not start " << program;
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ScratchDirectory::Read(outFile);
    run.Err = ScratchDirectory::Read(errFile);
    return run;
}

// A command line the tool must refuse (exit 2), for tables of cases.
struct BadLine {
    const char* Name;
    std::vector<std::string> Arguments;
    // What the message must name.
    const char* Names;
};

inline std::ostream& operator<<(std::ostream& out, const BadLine& bad) {
    return out << bad.Name;
}
