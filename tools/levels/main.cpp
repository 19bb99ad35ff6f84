// slimewell-levels: plays the game's levels with the level bot and reports how they play (see
// LevelsCommandLine.h for the commands and LevelCheck.h for the exit codes).

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "LevelCheck.h"
#include "LevelGenerate.h"
#include "LevelsCommandLine.h"

namespace {

// This program's own file, which check starts its workers from.
std::filesystem::path OwnProgram(const char* argv0) {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        return std::filesystem::path(std::string(path, static_cast<std::size_t>(length)));
    }
    return std::filesystem::absolute(argv0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const LevelsCommand command = ParseLevelsCommand(arguments);
    switch (command.What) {
        case LevelsCommand::Kind::HELP:
            std::fputs(LevelsUsage().c_str(), stdout);
            return ExitOk;
        case LevelsCommand::Kind::BAD:
            std::fprintf(stderr, "slimewell-levels: %s\n%s", command.Error.c_str(),
                         LevelsUsage().c_str());
            return ExitBadCommandLine;
        case LevelsCommand::Kind::CHECK:
            return RunCheck(command, OwnProgram(argv[0]));
        case LevelsCommand::Kind::SPEED:
            return RunSpeed(command);
        case LevelsCommand::Kind::REPORT:
            return RunReport(command);
        case LevelsCommand::Kind::GENERATE:
            return RunGenerate(command, OwnProgram(argv[0]));
        case LevelsCommand::Kind::WORKER:
            return RunWorker(command);
    }
    return ExitBadCommandLine;
}
