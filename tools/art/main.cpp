// slimewell-bake-art ART_FOLDER OUTPUT_FOLDER [--renderer PROGRAM] [--scale S]
// Bakes the art's SVG sources into the atlas pages and indexes the game loads.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ArtBake.h"

namespace {

void Usage() {
    std::fputs(
        "usage: slimewell-bake-art ART_FOLDER OUTPUT_FOLDER [--renderer PROGRAM] [--scale S]\n"
        "  bakes every atlas folder of ART_FOLDER (one with an atlas.json) into\n"
        "  OUTPUT_FOLDER/<atlas>.json and its pages <atlas>-N.png\n",
        stderr);
}

}  // namespace

// Returns 2 for a command line it cannot use, before anything is baked, 1 when the bake's result
// is not Ok, and 0 otherwise. Options may stand before, between or after the two folders.
int main(int argc, char** argv) {
    ArtBake::Options options;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last has no value to take, so it fails this test, then both
        // plain-argument tests because of its dashes, and ends at the usage text.
        if ((arg == "--renderer" || arg == "--scale") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--renderer") {
                options.Renderer = value;
            } else {
                char* end = nullptr;
                options.Scale = std::strtof(value.c_str(), &end);
                // The value must be a number to its last character: "abc" leaves end at the start,
                // "2x" leaves it at the x. The negated lower bound turns NaN away too, and
                // infinity fails the upper bound.
                if (end == value.c_str() || *end != '\0' || !(options.Scale > 0.0f) ||
                    options.Scale > 8.0f) {
                    std::fprintf(stderr, "slimewell-bake-art: --scale wants a number in (0, 8]\n");
                    return 2;
                }
            }
        } else if (!arg.starts_with("--") && positional == 0) {
            options.ArtFolder = argv[i];
            ++positional;
        } else if (!arg.starts_with("--") && positional == 1) {
            options.OutputFolder = argv[i];
            ++positional;
        } else {
            Usage();
            return 2;
        }
    }
    if (positional != 2) {
        Usage();
        return 2;
    }
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    options.Progress = [terminal](std::size_t done, std::size_t total, const std::string& what) {
        if (terminal) {
            const int width = 30;
            // With 5 of 12 pictures done, 30 * 5 / 12 fills 12 of the 30 places; an empty bake
            // shows a full bar instead of dividing by zero.
            const auto filled = static_cast<int>(total > 0 ? width * done / total : width);
            // The carriage return redraws the same line, and padding the name to 40 columns wipes
            // what a longer one left behind.
            std::fprintf(stderr, "\r  baking art [%s%s] %zu/%zu %-40s",
                         std::string(filled, '#').c_str(), std::string(width - filled, ' ').c_str(),
                         done, total, what.c_str());
            if (done == total) {
                std::fputc('\n', stderr);
            }
        } else if (done == total) {
            std::fprintf(stderr, "  baked %zu pictures\n", total);
        }
    };
    const ArtBake::Result result = ArtBake::Run(options);
    for (const std::string& error : result.Errors) {
        std::fprintf(stderr, "slimewell-bake-art: %s\n", error.c_str());
    }
    for (const auto& file : result.Written) {
        std::fprintf(stdout, "wrote %s\n", file.string().c_str());
    }
    return result.Ok() ? 0 : 1;
}
