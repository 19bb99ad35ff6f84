/*
 * Tests the sound tool from both ends: the WAV writer is called directly, while the tool itself
 * runs as a child process whose exit code, output and files are checked. Files are read back by
 * ParseWav, which shares no code with EncodeWav, so a mistake in the writer is not mirrored in the
 * reader. The MakeSoundsTest fixture runs the tool once and its tests share that folder, so they
 * must leave it unchanged. Tests that need another run or a prepared folder make their own
 * TemporaryFolder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "WavFile.h"
#include "foundation/EnumUtil.h"
#include "services/SoundType.h"

namespace {

namespace fs = std::filesystem;

// --- a small WAV reader, independent of the writer ---

// What a RIFF WAVE file says about itself; Problem names the first thing wrong.
struct WavRead {
    // Empty when the file parsed; the other fields mean something only then.
    std::string Problem;
    int Format = 0;
    int Channels = 0;
    int SampleRate = 0;
    int ByteRate = 0;
    int BlockAlign = 0;
    int Bits = 0;
    std::vector<std::int16_t> Samples;
};

// Does no bounds check: the caller must know that four bytes exist from `at`. The bytes are
// widened to unsigned before shifting, because a top byte of 0x80 or more shifted by 24 would not
// fit a signed int.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Gives 0 to 65535, also unchecked. Samples get their sign back from the caller's cast: bytes FE
// FF read as 65534, which becomes -2.
int U16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

// Checks its own bounds, so a tag cut off by the end of the data is simply no match.
bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<long>(at));
}

// Walks the chunks, so a file with extra chunks would read too; every size must fit the file.
WavRead ParseWav(const std::vector<std::uint8_t>& bytes) {
    WavRead wav;
    if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) {
        wav.Problem = "not a RIFF WAVE file";
        return wav;
    }
    // The RIFF size leaves out the tag and the size field themselves: a 44-byte file without
    // samples must say 36.
    if (U32At(bytes, 4) != bytes.size() - 8) {
        wav.Problem = "RIFF size " + std::to_string(U32At(bytes, 4)) + " for a file of " +
                      std::to_string(bytes.size()) + " bytes";
        return wav;
    }
    bool sawFormat = false;
    bool sawData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = U32At(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that `body` is within the file, so this subtraction cannot
        // wrap below zero.
        if (size > bytes.size() - body) {
            wav.Problem = "a chunk runs past the end of the file";
            return wav;
        }
        if (TagAt(bytes, at, "fmt ")) {
            // The 16 bytes read below are the plain PCM fields. A longer fmt chunk is accepted and
            // its extra bytes are skipped by the step at the end of the loop.
            if (size < 16) {
                wav.Problem = "short fmt chunk";
                return wav;
            }
            sawFormat = true;
            wav.Format = U16At(bytes, body);
            wav.Channels = U16At(bytes, body + 2);
            wav.SampleRate = static_cast<int>(U32At(bytes, body + 4));
            wav.ByteRate = static_cast<int>(U32At(bytes, body + 8));
            wav.BlockAlign = U16At(bytes, body + 12);
            wav.Bits = U16At(bytes, body + 14);
        } else if (TagAt(bytes, at, "data")) {
            if (!sawFormat || size % 2 != 0) {
                wav.Problem = "data before fmt, or an odd data size";
                return wav;
            }
            sawData = true;
            for (std::size_t i = 0; i < size; i += 2) {
                wav.Samples.push_back(static_cast<std::int16_t>(U16At(bytes, body + i)));
            }
        }
        // RIFF pads a chunk of odd size with one byte that its size does not count: a body of 3
        // bytes takes up 4.
        at = body + size + size % 2;
    }
    // The loop also stops when fewer than 8 bytes remain, too few for a chunk header; `at` then
    // differs from the file size and shows the stray tail.
    if (at != bytes.size() || !sawData) {
        wav.Problem = "no data chunk, or bytes left after the last chunk";
    }
    return wav;
}

// A file that cannot be opened gives an empty vector, which ParseWav reports as not being a RIFF
// WAVE file.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Works in int because -32768 has no positive counterpart in 16 bits. No samples give 0.
int PeakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t v : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

// Full scale is 32767, giving 0 dB; a peak of 0 gives minus infinity, which fails any lower limit.
double Dbfs(int peak) {
    return 20.0 * std::log10(peak / 32767.0);
}

// --- running the tool ---

// A fresh folder of this test's own, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "slimewell-sounds-XXXXXX").string();
        // mkdtemp replaces the X's inside `pattern` itself, so afterwards the string holds the
        // real folder name.
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder";
        }
        m_Path = pattern;
    }
    ~TemporaryFolder() {
        // The overload with an error code is used so that a failed clean-up does not throw out of
        // the destructor.
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

struct ToolRun {
    // Stays -1 when the tool could not be started or was ended by a signal, so it matches none of
    // the codes the tests expect.
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs the tool with `args`, straight from an argument list (no shell between).
ToolRun RunTool(const std::vector<std::string>& args) {
    // Goes away with both log files on return, which is why their text is copied into the result
    // first.
    TemporaryFolder logs;
    const fs::path out = logs.Path() / "out";
    const fs::path err = logs.Path() / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and error go to files rather than pipes, so it cannot stall on a
    // full pipe while this process just waits for it.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{SLIMEWELL_MAKE_SOUNDS};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // By reference, since argv must point into the strings of `all`. That vector must not change
    // until the tool has been spawned.
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    ToolRun run;
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, SLIMEWELL_MAKE_SOUNDS, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << SLIMEWELL_MAKE_SOUNDS;
        return run;
    }
    int status = 0;
    // Waiting comes before reading the logs: only once the process has ended is its output
    // complete.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.ExitCode = WEXITSTATUS(status);
    }
    run.Out = ReadText(out);
    run.Err = ReadText(err);
    return run;
}

// Every file the tool must write: one per sound type, then the music.
std::vector<std::string> ExpectedFiles() {
    std::vector<std::string> names;
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<SoundType>()) {
        names.push_back(std::string(name) + ".wav");
    }
    names.push_back("Music.wav");
    return names;
}

// A set, because a folder is listed in no particular order. Names starting with a dot are
// included, so a forgotten temporary file makes a comparison fail.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// --- the WAV writer on its own ---

TEST(WavFileTest, SamplesReadBackExactlyWithAValidHeader) {
    struct Case {
        const char* Name;
        std::vector<std::int16_t> Samples;
        int Rate;
    };
    // The values catch swapped bytes and lost signs: 0x1234 must be stored as 34 12, and -2 as FE
    // FF. The empty case checks that a header with a data size of 0 is still a valid file.
    const Case cases[] = {
        {"no samples", {}, 22050},
        {"one sample", {-2}, 22050},
        {"the extremes and both byte orders", {0, 1, -1, 32767, -32768, 0x1234, -0x1234}, 22050},
        {"another rate", {100, -100, 200}, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::uint8_t> bytes = sounds::EncodeWav(c.Samples, c.Rate);
        const WavRead wav = ParseWav(bytes);
        // Fatal, because after a parse error the fields checked below may still hold their
        // defaults.
        ASSERT_EQ(wav.Problem, "");
        EXPECT_EQ(bytes.size(), 44 + 2 * c.Samples.size()) << "the canonical header alone";
        EXPECT_EQ(wav.Format, 1) << "PCM";
        EXPECT_EQ(wav.Channels, 1);
        EXPECT_EQ(wav.SampleRate, c.Rate);
        EXPECT_EQ(wav.Bits, 16);
        EXPECT_EQ(wav.BlockAlign, 2);
        EXPECT_EQ(wav.ByteRate, 2 * c.Rate);
        EXPECT_EQ(wav.Samples, c.Samples);
    }
}

TEST(WavFileTest, AtomicWriteReplacesAFileWholeAndLeavesNothingBehind) {
    TemporaryFolder folder;
    const fs::path file = folder.Path() / "MERGE.wav";
    { std::ofstream(file) << "a designer's older file, much longer than the new one"; }
    // Far shorter than the text already in the file, so writing over it in place without
    // truncating would leave a tail that the comparison below catches.
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(sounds::WriteFileAtomically(file, bytes), std::nullopt);
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"MERGE.wav"});
}

// --- the tool as the build runs it ---

class MakeSoundsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the fixture. Making all the sounds in one go spares a
    // process per test.
    static void SetUpTestSuite() {
        s_Folder = new TemporaryFolder();
        s_Run = new ToolRun(RunTool({s_Folder->Path().string()}));
    }
    // Deleting the folder object also removes the files from disk.
    static void TearDownTestSuite() {
        delete s_Run;
        delete s_Folder;
    }

    // A fatal failure here keeps the test body from running, so a failed tool run shows its own
    // error text instead of a series of unreadable files.
    void SetUp() override { ASSERT_EQ(s_Run->ExitCode, 0) << s_Run->Err; }

    [[nodiscard]] static const fs::path& Folder() { return s_Folder->Path(); }
    // Takes the sound's name without the extension, unlike the names from ExpectedFiles.
    [[nodiscard]] static WavRead Read(const std::string& name) {
        return ParseWav(ReadBytes(Folder() / (name + ".wav")));
    }

    // Plain pointers because the objects must be made and destroyed at the suite's start and end,
    // not with each test's fixture object.
    static TemporaryFolder* s_Folder;
    static ToolRun* s_Run;
};

TemporaryFolder* MakeSoundsTest::s_Folder = nullptr;
ToolRun* MakeSoundsTest::s_Run = nullptr;

TEST_F(MakeSoundsTest, WritesOneValidAudibleFilePerSoundTypeAndTheMusic) {
    const std::vector<std::string> expected = ExpectedFiles();
    EXPECT_EQ(FilesIn(Folder()), std::set<std::string>(expected.begin(), expected.end()))
        << "every file, and no temporary file left over";
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const WavRead wav = ParseWav(ReadBytes(Folder() / name));
        ASSERT_EQ(wav.Problem, "");
        EXPECT_EQ(wav.Format, 1);
        EXPECT_EQ(wav.Channels, 1);
        EXPECT_EQ(wav.SampleRate, 22050);
        EXPECT_EQ(wav.ByteRate, 44100);
        EXPECT_EQ(wav.BlockAlign, 2);
        EXPECT_EQ(wav.Bits, 16);
        // Integer division makes this 1102 samples. The shortest effect, DROPLET_HIT at 0.08 s,
        // has 1764.
        EXPECT_GT(wav.Samples.size(), 22050u / 20) << "longer than a twentieth of a second";
        // -20 dB is a tenth of full scale, a sample of about 3277.
        EXPECT_GT(Dbfs(PeakOf(wav.Samples)), -20.0) << "sound in it, not silence";
        EXPECT_NE(s_Run->Out.find((Folder() / name).string()), std::string::npos) << "reported:\n"
                                                                                  << s_Run->Out;
    }
    // Together with the search for each path above, this rules out extra lines such as warnings on
    // standard output.
    EXPECT_EQ(std::count(s_Run->Out.begin(), s_Run->Out.end(), '\n'),
              static_cast<long>(expected.size()))
        << "one line per file";
}

TEST_F(MakeSoundsTest, MusicLoopJoinsWithoutAJump) {
    const WavRead music = Read("Music");
    ASSERT_EQ(music.Problem, "");
    ASSERT_GT(music.Samples.size(), 2u * 22050u) << "a loop of a few seconds";
    const std::vector<std::int16_t>& s = music.Samples;
    // The steepest step inside the loop serves as the yardstick for the seam, so the test needs no
    // fixed limit that would depend on the notes.
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    // Going from the last sample back to the first is one more step of the same wave.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    // A second limit, since a click inside the loop would raise largestStep and let an equally
    // large jump at the seam pass. With the music's peak of 0.3, about 9830, the seam must stay
    // under 2457.
    EXPECT_LT(std::abs(s.front() - s.back()), PeakOf(s) / 4);
    EXPECT_LT(PeakOf(s), PeakOf(Read("MERGE").Samples)) << "under the effects";
}

TEST_F(MakeSoundsTest, NewSoundsHaveTheirLengthAndAComfortableLevel) {
    struct Case {
        const char* Name;
        double MinSeconds;
        double MaxSeconds;
        double MinDbfs;
        double MaxDbfs;
    };
    // Against MERGE at about -3 dBFS: the droplet plays often and stays well under it.
    const Case cases[] = {
        {"DROPLET_HIT", 0.06, 0.10, -14.0, -8.0},
        {"ROCK_BREAK", 0.22, 0.28, -9.0, -3.0},
        {"CROP_GROW", 0.17, 0.23, -9.0, -3.0},
        {"GOAL_DONE", 0.32, 0.38, -9.0, -3.0},
    };
    // Peaks turn into decibels as 20 log10(peak): MERGE at 0.7 is about -3.1, DROPLET_HIT at 0.3
    // about -10.5 and GOAL_DONE at 0.6 about -4.4. Changing a peak in the recipes can therefore
    // move a sound out of its range here.
    const double merge = Dbfs(PeakOf(Read("MERGE").Samples));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const WavRead wav = Read(c.Name);
        ASSERT_EQ(wav.Problem, "");
        const double seconds = static_cast<double>(wav.Samples.size()) / wav.SampleRate;
        EXPECT_GE(seconds, c.MinSeconds);
        EXPECT_LE(seconds, c.MaxSeconds);
        const double peak = Dbfs(PeakOf(wav.Samples));
        EXPECT_GE(peak, c.MinDbfs);
        EXPECT_LE(peak, c.MaxDbfs);
        EXPECT_LT(peak, merge) << "no louder than a merge";
        // 300 is under one percent of full scale. The straight fade in every note's envelope
        // brings the last sample this low.
        EXPECT_LT(std::abs(static_cast<int>(wav.Samples.back())), 300)
            << "ends near silence, without a click";
    }
}

// Sign changes per second: a rough pitch for a tone.
double CrossingsPerSecond(const std::vector<std::int16_t>& s, int sampleRate) {
    // A pure tone changes sign twice a period, so 440 Hz counts as roughly 880. Overtones and
    // noise shift the figure, which makes it fit for comparing similar sounds, not for measuring a
    // pitch. Zero counts as positive, so a silent stretch adds no crossings.
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) {
            ++crossings;
        }
    }
    return s.empty() ? 0.0
                     : crossings * static_cast<double>(sampleRate) / static_cast<double>(s.size());
}

TEST_F(MakeSoundsTest, ComboSoundsRiseInPitchAndTheLoseSoundFalls) {
    double previous = 0.0;
    // Steps through the enum by number, so COMBO_3 to COMBO_10 must stay consecutive and in order.
    // The recipe counts its whole tones from the same numbers, starting at 440 Hz for COMBO_3.
    for (int n = static_cast<int>(SoundType::COMBO_3); n <= static_cast<int>(SoundType::COMBO_10);
         ++n) {
        const std::string name(EnumUtil::ToName(static_cast<SoundType>(n)));
        SCOPED_TRACE(name);
        const WavRead combo = Read(name);
        ASSERT_EQ(combo.Problem, "");
        const double pitch = CrossingsPerSecond(combo.Samples, combo.SampleRate);
        EXPECT_GT(pitch, previous);
        previous = pitch;
    }
    const WavRead lose = Read("LEVEL_LOSE");
    ASSERT_EQ(lose.Problem, "");
    // The sound glides evenly in octaves from 440 to 196 Hz and passes about 294 Hz at its middle,
    // so the two halves lie clearly apart.
    const auto half = static_cast<std::ptrdiff_t>(lose.Samples.size() / 2);
    const std::vector<std::int16_t> first(lose.Samples.begin(), lose.Samples.begin() + half);
    const std::vector<std::int16_t> second(lose.Samples.begin() + half, lose.Samples.end());
    EXPECT_GT(CrossingsPerSecond(first, lose.SampleRate),
              CrossingsPerSecond(second, lose.SampleRate));
}

TEST_F(MakeSoundsTest, EverySoundDiffersFromTheOthers) {
    // Keyed by the samples themselves: emplace refuses a second equal key and returns the entry
    // already there, which names the earlier sound. Files that do not parse may both come out
    // empty and so clash here too.
    std::map<std::vector<std::int16_t>, std::string> seen;
    for (const std::string& file : ExpectedFiles()) {
        const WavRead wav = ParseWav(ReadBytes(Folder() / file));
        const auto [where, added] = seen.emplace(wav.Samples, file);
        EXPECT_TRUE(added) << file << " sounds the same as " << where->second;
    }
}

TEST_F(MakeSoundsTest, RunningAgainWritesTheSameBytes) {
    // Results are compared with the fixture's own run, so even the first pass checks one process
    // against another. The second pass shows that existing files do not influence the result.
    TemporaryFolder again;
    // Once into an empty folder, once over the files of that run.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "into an empty folder" : "over its own files");
        const ToolRun run = RunTool({again.Path().string()});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(FilesIn(again.Path()), FilesIn(Folder()));
        for (const std::string& file : ExpectedFiles()) {
            // Compares whole files, header included, not just the samples.
            EXPECT_EQ(ReadBytes(again.Path() / file), ReadBytes(Folder() / file)) << file;
        }
    }
}

// --- bad command lines and folders that cannot be written ---

TEST(MakeSoundsCommandLineTest, FailsClearlyAndKeepsWhatWasThere) {
    TemporaryFolder folder;
    const fs::path file = folder.Path() / "notes.txt";
    { std::ofstream(file) << "kept"; }
    // A folder where the music's file should go, so the last rename cannot replace it.
    const fs::path blocked = folder.Path() / "blocked";
    // The tool writes the music last, so by the time this rename fails the effects have already
    // been written into `blocked`.
    fs::create_directories(blocked / "Music.wav");

    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        int ExitCode;
        // Searched for anywhere in the text, so a case can give just the part that matters, such
        // as the path.
        std::string Message;  // in the error output
    };
    // Exit code 2 stands for a wrong command line and 1 for a failure while working. The names "a"
    // and "b" are not created, because the number of arguments is checked before any folder is
    // touched.
    const Case cases[] = {
        {"no folder", {}, 2, "usage: slimewell-make-sounds OUTPUT_DIR"},
        {"two folders", {"a", "b"}, 2, "usage:"},
        {"an option it does not know", {"--out"}, 2, "usage:"},
        {"the folder is a file", {file.string()}, 1, file.string()},
        {"the folder would be inside a file",
         {(file / "sounds").string()},
         1,
         (file / "sounds").string()},
        {"a file cannot be replaced",
         {blocked.string()},
         1,
         "cannot replace " + (blocked / "Music.wav").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ToolRun run = RunTool(c.Args);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // Two cases above pointed the tool at this file or at a path beneath it; neither may turn it
    // into a folder or empty it.
    EXPECT_EQ(ReadText(file), "kept");
    EXPECT_TRUE(fs::is_directory(blocked / "Music.wav"));
    std::vector<std::string> leftOver;
    for (const std::string& name : FilesIn(blocked)) {
        // The finished effects are expected to be there, so only names with a leading dot count:
        // that is how WriteFileAtomically names its temporary files.
        if (name.front() == '.') {
            leftOver.push_back(name);
        }
    }
    EXPECT_EQ(leftOver, std::vector<std::string>{}) << "temporary files left behind";
}

TEST(MakeSoundsCommandLineTest, HelpPrintsTheUsage) {
    const ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.ExitCode, 0);
    // Asked-for help goes to standard output with exit code 0, while the same text after a wrong
    // command line goes to standard error.
    EXPECT_NE(run.Out.find("usage: slimewell-make-sounds OUTPUT_DIR"), std::string::npos);
}

}  // namespace
