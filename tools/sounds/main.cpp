// slimewell-make-sounds OUTPUT_DIR
//
// Writes the game's sounds into OUTPUT_DIR: one WAV file per sound type, named after the type
// (MERGE.wav, ...), and the music loop Music.wav. Each file is replaced whole or not at all. One
// line per file tells its length and loudest sample. The files are the same on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "SoundBook.h"
#include "Synth.h"
#include "WavFile.h"

namespace {

constexpr const char* kUsage =
    "usage: slimewell-make-sounds OUTPUT_DIR\n"
    "Writes the game's sounds (one WAV per sound type, and Music.wav) into OUTPUT_DIR.\n";

// The loudest sample against full scale, in decibels; minus infinity for silence.
[[nodiscard]] double PeakDbfs(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t v : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return 20.0 * std::log10(static_cast<double>(peak) / 32767.0);
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "slimewell-make-sounds: %s\n", reason.c_str());
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::fputs(kUsage, stdout);
        return EXIT_SUCCESS;
    }
    // A folder whose name starts with a dash can still be given as ./-name.
    if (args.size() != 1 || args[0].empty() || args[0].front() == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::filesystem::path folder(args[0]);

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        return Fail("cannot use " + folder.string() +
                    " as the output folder: " + (error ? error.message() : "it is not a folder"));
    }

    const std::vector<sounds::Sound> all = sounds::AllSounds();
    for (const sounds::Sound& sound : all) {
        const std::filesystem::path file = folder / (sound.Name + ".wav");
        if (auto failure = sounds::WriteFileAtomically(
                file, sounds::EncodeWav(sound.Samples, sounds::SampleRate))) {
            return Fail(*failure);
        }
        const double seconds =
            static_cast<double>(sound.Samples.size()) / static_cast<double>(sounds::SampleRate);
        std::printf("%-40s %6.3f s  peak %6.1f dBFS\n", file.string().c_str(), seconds,
                    PeakDbfs(sound.Samples));
        std::fflush(stdout);
    }
    return EXIT_SUCCESS;
}
