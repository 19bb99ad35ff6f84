/*
 * Checks the trace that a TraceWriter leaves on disk, one JSON object per line: a header, log
 * messages, bus events, sounds, vibrations and dumps of the board. The tests cause something in a
 * world, read the file back while the writer is usually still open, and compare the lines, so they
 * rely on each line reaching the file as soon as it is written. Sounds and vibrations get there
 * through wrappers that the world holds around its real devices. Bare worlds serve for format,
 * escaping and lifetimes, small levels for the order of events and the dump's contents, and a full
 * first world for comparing two runs byte by byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/IHaptics.h"
#include "engine/Input.h"
#include "engine/RecordingAudio.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "flow/HapticFeedback.h"
#include "flow/ScratchDirectory.h"
#include "foundation/EventHandler.h"
#include "harness/TraceWriter.h"
#include "meta/pfb_Home.h"
#include "pieces/Morv_Dragger.h"
#include "support/PlayedLevel.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;
using G = GRID_TYPE;
using T = TARGET_TYPE;

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps line ends untouched, so that two traces can be compared byte by byte. A
    // file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::istringstream text(ReadAll(path));
    // The line end that closes the last line adds no empty entry, so back() is the last line
    // written. An empty file gives an empty list, on which back() must not be called.
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

// What follows the time and frame of a timed line: `"ev":"next_turn","arg":null}`.
std::string Body(const std::string& line) {
    const std::size_t frame = line.find(",\"f\":");
    // The search starts one past the comma that opens the frame field, so it finds the comma after
    // the frame number: {"t":1.617,"f":97,"log":"info"} gives "log":"info"} with its closing brace
    // kept.
    const std::size_t after = frame == std::string::npos ? frame : line.find(',', frame + 1);
    // A line without a frame, such as the header, comes back as a readable marker. It matches none
    // of the prefixes looked for, and in a failed comparison it shows the line itself.
    return after == std::string::npos ? "<not a timed line: " + line + ">" : line.substr(after + 1);
}

std::vector<std::string> BusBodies(const std::vector<std::string>& lines) {
    std::vector<std::string> bodies;
    for (const std::string& line : lines) {
        // Tests the start of the body and not the whole line, so a log message that merely quotes
        // an event is not taken for one.
        if (Body(line).starts_with("\"ev\":")) {
            bodies.push_back(Body(line));
        }
    }
    return bodies;
}

engine::AudioClip Clip(const std::string& name) {
    // The tests look only at the clip's name; the two zero samples are there to give it some
    // content.
    return engine::AudioClip(name, 22050, 1, {0, 0});
}

// A bare world (no first world) stepped `frames` frames, with a trace on it.
class BareTraceTest : public testing::Test {
protected:
    // Static because the initializer of m_World calls it while the fixture is still being built.
    static TestWorld::Options Bare() {
        TestWorld::Options options;
        options.BuildFirstWorld = false;
        return options;
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_World.Frame();
        }
    }

    // The order of these members matters. The path needs the directory, and the writer needs both
    // the world and the path; on the way out the writer goes first, then the world, and the
    // directory last.
    ScratchDirectory m_Dir;
    TestWorld m_World{Bare()};
    std::filesystem::path m_Path = m_Dir.Path() / "run.trace";
    std::unique_ptr<TraceWriter> m_Trace = std::make_unique<TraceWriter>(m_World.World(), m_Path);
};

TEST_F(BareTraceTest, HeaderNamesSeedVersionAndLevel) {
    // The largest 64-bit unsigned value: a seed passed through a signed integer would come out as
    // -1, and one passed through a double would lose its last digits. The header carries no time
    // or frame.
    m_Trace->WriteHeader(18446744073709551615u, 7);
    EXPECT_EQ(Lines(m_Path),
              (std::vector<std::string>{"{\"seed\":18446744073709551615,\"version\":\"" +
                                        std::string(SLIMEWELL_VERSION) + "\",\"level\":7}"}));
}

TEST_F(BareTraceTest, LogLinesCarryGameTimeToThreeDecimalsAndTheFrame) {
    // 97 frames at 60 per second are 1.61666... s, so the expected 1.617 shows that the time is
    // rounded and not cut off at 1.616.
    Frames(97);
    struct Case {
        engine::LogLevel Level;
        std::string Expected;
    };
    const Case cases[] = {
        {engine::LogLevel::INFO, R"({"t":1.617,"f":97,"log":"info","msg":"Level 3 loaded"})"},
        {engine::LogLevel::WARNING, R"({"t":1.617,"f":97,"log":"warning","msg":"Level 3 loaded"})"},
        {engine::LogLevel::ERROR, R"({"t":1.617,"f":97,"log":"error","msg":"Level 3 loaded"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        engine::Log::Write(c.Level, "Level 3 loaded");
        // Read back straight after the write, with the writer still open.
        const std::vector<std::string> lines = Lines(m_Path);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.Expected);
    }
}

TEST_F(BareTraceTest, GameTimeFollowsTheTimeScale) {
    // 60 frames at full speed give 1.0 s and 60 at half speed give 0.5 s, so the line must say
    // 1.500 while the frame number, which ignores the scale, reaches 120.
    Frames(60);
    m_World.World().GetTime().TimeScale = 0.5f;
    Frames(60);
    engine::Log::Info("half speed");
    EXPECT_EQ(Lines(m_Path).back(), R"({"t":1.500,"f":120,"log":"info","msg":"half speed"})");
}

TEST_F(BareTraceTest, WrappedAudioReportsEffectsAndMusicAndStillPlaysThem) {
    auto recorder = std::make_unique<engine::RecordingAudio>();
    // Taken before the recorder is moved away. The object itself lives on inside the wrapper that
    // the world now holds, so the reference stays good as long as the world keeps that audio.
    const engine::RecordingAudio& played = *recorder;
    m_World.World().SetAudio(m_Trace->WrapAudio(std::move(recorder)));
    Frames(3);
    engine::IAudio& audio = m_World.World().GetAudio();

    // Muted on purpose: the trace notes that an effect was asked for, not that it could be heard,
    // so the MERGE line must still appear.
    audio.SetEffectsMuted(true);
    audio.PlayEffect(Clip("MERGE"));
    audio.PlayMusic(Clip("BGM"), true);
    audio.StopMusic();

    // Music is written under the same key as effects, while muting and stopping leave no line.
    // Three frames are 0.050 s.
    EXPECT_EQ(Lines(m_Path), (std::vector<std::string>{
                                 R"({"t":0.050,"f":3,"sound":"MERGE"})",
                                 R"({"t":0.050,"f":3,"sound":"BGM"})",
                             }));
    ASSERT_EQ(played.Effects().size(), 1u);
    EXPECT_EQ(played.Effects()[0].Clip, "MERGE");
    EXPECT_FALSE(played.Effects()[0].Audible) << "the mute reached the real device";
    ASSERT_EQ(played.Music().size(), 1u);
    EXPECT_TRUE(played.MusicLoops());
    // Asked through the wrapper, so this shows both that the stop was passed on and that the
    // answer comes back.
    EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(BareTraceTest, AudioThatOutlivesTheWriterOnlyForwards) {
    auto recorder = std::make_unique<engine::RecordingAudio>();
    const engine::RecordingAudio& played = *recorder;
    m_World.World().SetAudio(m_Trace->WrapAudio(std::move(recorder)));
    // The world still holds the wrapper when the writer is gone. From here on the wrapper may use
    // only the device it owns.
    m_Trace.reset();
    const std::string before = ReadAll(m_Path);

    m_World.World().GetAudio().PlayEffect(Clip("PICK"));

    EXPECT_EQ(ReadAll(m_Path), before);
    ASSERT_EQ(played.Effects().size(), 1u);
}

TEST_F(BareTraceTest, WrappedHapticsWritesEachVibrationAsItsOwnLineAndStillVibrates) {
    auto recorder = std::make_unique<engine::RecordingHaptics>();
    const engine::RecordingHaptics& motor = *recorder;
    m_World.World().SetHaptics(m_Trace->WrapHaptics(std::move(recorder)));
    Frames(3);

    // Three requests within one frame, two of them equal: none may be merged or dropped, and their
    // order must be kept.
    for (const int32_t milliseconds : {35, 320, 35}) {
        m_World.World().GetHaptics().Vibrate(milliseconds);
    }
    Frames(1);
    // A frame later than the others: 4 / 60 s rounds to 0.067.
    m_World.World().GetHaptics().Vibrate(450);

    EXPECT_EQ(Lines(m_Path), (std::vector<std::string>{
                                 R"({"t":0.050,"f":3,"vibrate":35})",
                                 R"({"t":0.050,"f":3,"vibrate":320})",
                                 R"({"t":0.050,"f":3,"vibrate":35})",
                                 R"({"t":0.067,"f":4,"vibrate":450})",
                             }));
    EXPECT_EQ(motor.Vibrations(), 4) << "every request reached the real motor";
    EXPECT_EQ(motor.LastMilliseconds(), 450);
}

TEST_F(BareTraceTest, HapticsThatOutliveTheWriterOnlyForward) {
    auto recorder = std::make_unique<engine::RecordingHaptics>();
    const engine::RecordingHaptics& motor = *recorder;
    m_World.World().SetHaptics(m_Trace->WrapHaptics(std::move(recorder)));
    // The world keeps the wrapper, as with the audio, so a vibration must still reach the motor
    // but leave the file as it was.
    m_Trace.reset();
    const std::string before = ReadAll(m_Path);

    m_World.World().GetHaptics().Vibrate(35);

    EXPECT_EQ(ReadAll(m_Path), before);
    EXPECT_EQ(motor.Vibrations(), 1);
}

TEST_F(BareTraceTest, TextIsEscapedSoEveryWriteStaysOneLine) {
    struct Case {
        std::string Message;
        std::string Written;  // the message as it reads back
    };
    // The third message is built with an explicit length of 16, because a plain literal would end
    // at its zero byte. In the last one each of the two bad bytes must turn into its own
    // replacement character, the three bytes EF BF BD, since JSON text has to be valid UTF-8.
    const Case cases[] = {
        {"file \"1.json\": field \"Width\"", "file \"1.json\": field \"Width\""},
        {"two\nlines\r\tand a \\ slash", "two\nlines\r\tand a \\ slash"},
        {std::string("nul \0 and bell \a", 16), std::string("nul \0 and bell \a", 16)},
        {"not utf-8: \xff\xfe", "not utf-8: \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Written);
        const std::size_t before = Lines(m_Path).size();
        engine::Log::Error(c.Message);
        const std::vector<std::string> lines = Lines(m_Path);
        // Exactly one more line: a line break written raw would split the message over two lines
        // and raise the count by two.
        ASSERT_EQ(lines.size(), before + 1);
        // Parsed with a JSON library, so the check is on what a reader gets back and not on one
        // way of writing the escapes.
        const nlohmann::json parsed = nlohmann::json::parse(lines.back());
        EXPECT_EQ(parsed.at("msg").get<std::string>(), c.Written);
    }

    // Event names are free text as well and need the same escaping as messages. This one is
    // compared in its written form.
    EventHandler::ExecuteEvent<>("say \"hi\"\n");
    const std::vector<std::string> lines = Lines(m_Path);
    EXPECT_EQ(Body(lines.back()), R"("ev":"say \"hi\"\n","arg":null})");
}

TEST_F(BareTraceTest, BusLinesShowEnumsAndMarkUnknownArguments) {
    // One publication for each argument shape: a known enum gives its name, a type the writer does
    // not know gives "?", a null monster pointer gives null, two arguments give an array, and no
    // argument gives null as well.
    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::WIN);
    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::LOSE);
    EventHandler::ExecuteEvent<int>("custom", 5);
    EventHandler::ExecuteEvent<BaseMonsterController*>(EventID::m_showCanMerge, nullptr);
    EventHandler::ExecuteEvent<::END_STATE, int>("pair", ::END_STATE::WIN, 2);
    EventHandler::ExecuteEvent<>(EventID::m_next_turn);

    EXPECT_EQ(BusBodies(Lines(m_Path)), (std::vector<std::string>{
                                            R"("ev":"end_game","arg":"WIN"})",
                                            R"("ev":"end_game","arg":"LOSE"})",
                                            R"("ev":"custom","arg":"?"})",
                                            R"("ev":"showCanMerge","arg":null})",
                                            R"("ev":"pair","arg":["WIN","?"]})",
                                            R"("ev":"next_turn","arg":null})",
                                        }));
}

TEST_F(BareTraceTest, DestroyedWriterHearsNothingMore) {
    engine::Log::Info("kept");
    // Destroying the writer must detach it from both the log and the event bus; the two calls that
    // follow would otherwise reach a dead object.
    m_Trace.reset();
    engine::Log::Info("after");
    EventHandler::ExecuteEvent<>(EventID::m_next_turn);

    EXPECT_EQ(Lines(m_Path),
              (std::vector<std::string>{R"({"t":0.000,"f":0,"log":"info","msg":"kept"})"}));
    // The bus holds a pointer to its observer, so the writer has to clear it when it goes.
    EXPECT_EQ(EventHandler::GetPublicationObserver(), nullptr);
}

TEST(TraceWriterTest, WriterThatOutlivesItsWorldKeepsTheLastTimeAndStopsHearingTheBus) {
    ScratchDirectory dir;
    const std::filesystem::path path = dir.Path() / "run.trace";
    // Declared outside the block so that the world dies first and the writer afterwards, the
    // reverse of the fixture's order.
    std::unique_ptr<TraceWriter> trace;
    {
        TestWorld::Options options;
        options.BuildFirstWorld = false;
        TestWorld world(options);
        trace = std::make_unique<TraceWriter>(world.World(), path);
        world.Advance(1.0f);
    }
    // The log is not part of the world, so the writer still hears it. With no clock left to ask,
    // it uses the last time it saw: 1.000 s and frame 60, after one second of stepping.
    engine::Log::Info("after the world");
    // Unlike the log message, this event must leave no line, because the writer stops listening to
    // the bus when its world goes.
    EventHandler::ExecuteEvent<>(EventID::m_next_turn);

    EXPECT_EQ(Lines(path).back(), R"({"t":1.000,"f":60,"log":"info","msg":"after the world"})");
    EXPECT_EQ(BusBodies(Lines(path)), std::vector<std::string>{});
}

TEST(TraceWriterTest, FileThatCannotBeOpenedIsReportedAndWritesDoNothing) {
    TestWorld::Options options;
    options.BuildFirstWorld = false;
    // Made before the writer, so that its log capture is already listening when the failure to
    // open is reported.
    TestWorld world(options);
    ScratchDirectory dir;
    // The directory "missing" is never created, so opening a file inside it fails.
    const std::filesystem::path path = dir.Path() / "missing" / "run.trace";

    TraceWriter trace(world.World(), path);
    // These writes must pass without effect and without repeating the error, which is counted once
    // below.
    trace.WriteHeader(1, 1);
    trace.WriteDump();
    engine::Log::Info("nowhere to go");

    EXPECT_FALSE(trace.IsOpen());
    EXPECT_EQ(
        world.Log().Count(engine::LogLevel::ERROR, "TraceWriter: cannot open " + path.string() +
                                                       " for writing; no trace is written"),
        1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A level of our own making with a trace started once it is being played, the audio included.
class TracedLevelTest : public testing::Test {
protected:
    explicit TracedLevelTest(Board board) : m_Level({board}) {
        // Done in the body, when the level is already running and m_Path has been set. At the end
        // the writer goes before the level, so the wrapped devices outlive it for a moment, the
        // case that the bare tests cover.
        m_Trace = std::make_unique<TraceWriter>(World(), m_Path);
        World().SetAudio(m_Trace->WrapAudio(std::make_unique<engine::RecordingAudio>()));
        World().SetHaptics(m_Trace->WrapHaptics(std::make_unique<engine::RecordingHaptics>()));
    }

    [[nodiscard]] engine::World& World() { return m_Level.World().World(); }

    [[nodiscard]] glm::vec2 ScreenOf(int x, int z) {
        return m_Level.World().ScreenOf(m_Level.Cell(x, z).GetGameObject().transform.GetPosition());
    }

    // The player's finger: down on `from`, six moves to `to`, up.
    void Drag(glm::vec2 from, glm::vec2 to) {
        engine::InputQueue& input = World().GetInput();
        // Each phase gets at least one frame of its own, so that the game sees a finger going
        // down, travelling and lifting and not all of it at once. A whole drag takes 1 + 6 * 2 + 1
        // = 14 frames.
        input.Push({engine::PointerPhase::DOWN, from, 0});
        m_Level.World().Frame();
        constexpr int Moves = 6;
        for (int step = 1; step <= Moves; ++step) {
            // Runs from 1/6 to 1, so the third move is halfway and the last one is exactly on the
            // target before the finger lifts.
            const float t = static_cast<float>(step) / static_cast<float>(Moves);
            input.Push({engine::PointerPhase::MOVE, from + (to - from) * t, 0});
            m_Level.World().Frame();
            m_Level.World().Frame();
        }
        input.Push({engine::PointerPhase::UP, to, 0});
        m_Level.World().Frame();
    }

    [[nodiscard]] std::string DumpLine() {
        m_Trace->WriteDump();
        // Nothing else is written between the dump and this read, so the last line is the dump.
        return Body(Lines(m_Path).back());
    }

    PlayedLevel m_Level;
    ScratchDirectory m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "level.trace";
    std::unique_ptr<TraceWriter> m_Trace;
};

// Two twins on the bottom row; the merged slime's droplets reach a wet cell and two rocks.
class TracedMergeTest : public TracedLevelTest {
protected:
    // An entry gives x, z, the cell's type and, where there is one, the target on it with its
    // level: {3, 2, NORMAL, ROCK, 1} is a level 1 rock at x 3, z 2. The merge is to happen at (2,
    // 1), within reach of all three.
    TracedMergeTest()
        : TracedLevelTest(Board{
              5,
              5,
              {{2, 3, G::WET}, {3, 2, G::NORMAL, T::ROCK, 1}, {1, 2, G::NORMAL, T::ROCK, 1}}}) {}
};

TEST_F(TracedMergeTest, DraggedMergeWritesBusLinesWithTheirArgumentShapesInOrder) {
    m_Level.Place(MONSTER_TYPE::SLIME, 1, 2, 1);
    m_Level.Place(MONSTER_TYPE::SLIME, 1, 4, 1);
    // Setting up may already have written lines; the comparison starts after them.
    const std::size_t before = Lines(m_Path).size();

    // Down on the cell above the dragged slime: the picking hands the touch to that slime.
    Drag(ScreenOf(4, 2), ScreenOf(2, 1));
    // Two seconds for the droplets to fly and land and for the turn to end, so that next_turn is
    // in the trace.
    m_Level.World().Advance(2.0f);

    const std::vector<std::string> lines = Lines(m_Path);
    const std::vector<std::string> run(lines.begin() + static_cast<std::ptrdiff_t>(before),
                                       lines.end());
    // The first event carries the slime that waits at (2, 1), not the dragged one from (4, 1). The
    // wet cell is collected, completed and replaced by a dry one before the rocks are reported.
    EXPECT_EQ(BusBodies(run),
              (std::vector<std::string>{
                  R"("ev":"showCanMerge","arg":{"monster":"SLIME_1","x":2,"z":1}})",
                  R"("ev":"do_effect","arg":null})",
                  R"("ev":"start_turn","arg":null})",
                  R"("ev":"disable_show_canmerge","arg":null})",
                  R"("ev":"collect_grid","arg":{"cell":"WET","x":2,"z":3}})",
                  R"("ev":"complete_one_target_grid","arg":{"cell":"WET","x":2,"z":3}})",
                  R"("ev":"create_new_grid","arg":{"cell":"DRY","x":2,"z":3}})",
                  // A hit rock has lost its level by the time its collection goes out.
                  R"("ev":"collect_target","arg":{"target":"ROCK_0","x":1,"z":2}})",
                  R"("ev":"complete_one_target","arg":{"target":"ROCK_0","x":1,"z":2}})",
                  R"("ev":"collect_target","arg":{"target":"ROCK_0","x":3,"z":2}})",
                  R"("ev":"complete_one_target","arg":{"target":"ROCK_0","x":3,"z":2}})",
                  R"("ev":"next_turn","arg":null})",
              }));
    // Sounds sit between the events at the moment they were asked for.
    std::vector<std::string> sounds;
    for (const std::string& line : run) {
        if (Body(line).starts_with("\"sound\":")) {
            sounds.push_back(Body(line));
        }
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{
                          R"("sound":"PICK"})",
                          R"("sound":"MERGE"})",
                          R"("sound":"SUMMON"})",
                          // Four droplets land in one frame, and three goal units are counted in
                          // it: at most two of one sound start. Each rock hit cracks; the wet
                          // cell's goal and then the rocks' goal chime as they are done.
                          R"("sound":"DROPLET_HIT"})",
                          R"("sound":"DROPLET_HIT"})",
                          R"("sound":"ONE_TARGET_COMPLETE"})",
                          R"("sound":"GOAL_DONE"})",
                          R"("sound":"ROCK_BREAK"})",
                          R"("sound":"ONE_TARGET_COMPLETE"})",
                          R"("sound":"ROCK_BREAK"})",
                          R"("sound":"GOAL_DONE"})",
                      }));
    // The merge is felt once, right after its sound and before the summoned slime's.
    std::vector<std::string> felt;
    // Keeps only the vibrations and the two sounds around them, which is enough to show where the
    // merge's pulse falls.
    for (const std::string& line : run) {
        const std::string body = Body(line);
        if (body == R"("sound":"MERGE"})" || body == R"("sound":"SUMMON"})" ||
            body.starts_with("\"vibrate\":")) {
            felt.push_back(body);
        }
    }
    // The length is asked from HapticFeedback, so tuning the pulse does not break the test.
    // Nothing follows SUMMON: a summoned slime must not be felt.
    EXPECT_EQ(felt,
              (std::vector<std::string>{
                  R"("sound":"MERGE"})",
                  "\"vibrate\":" +
                      std::to_string(HapticFeedback::MillisecondsOf(HapticPulse::MERGE)) + "}",
                  R"("sound":"SUMMON"})",
              }));
    // Every line of the run is timed, and time never runs backwards.
    double last = 0.0;
    for (const std::string& line : run) {
        SCOPED_TRACE(line);
        const nlohmann::json parsed = nlohmann::json::parse(line);
        ASSERT_TRUE(parsed.contains("t") && parsed.contains("f"));
        // Equal times are allowed, because many lines can be written within one frame.
        EXPECT_GE(parsed["t"].get<double>(), last);
        last = parsed["t"].get<double>();
    }
}

// A 3 × 2 board: a wet cell, a rock and, placed by the test, a second-kind slime.
class TracedDumpTest : public TracedLevelTest {
protected:
    // Both special cells are also goals, which is why the dump below lists one WET and one ROCK,
    // but no goal for the slime.
    TracedDumpTest()
        : TracedLevelTest(Board{3, 2, {{2, 1, G::WET}, {1, 2, G::NORMAL, T::ROCK, 1}}}) {}
};

TEST_F(TracedDumpTest, DumpListsCellsInLayoutOrderWithPiecesGoalsAndShownScreens) {
    m_Level.Place(MONSTER_TYPE::SLIME_TYPE2, 1, 3, 1);
    // The explosion reshuffles the board's list; the dump keeps the layout order.
    std::reverse(m_Level.Map().ListGridController.begin(), m_Level.Map().ListGridController.end());

    // Layout order means x first and z within it: (1,1), (1,2), (2,1) and so on. A piece is
    // written as its type and level, so the level 1 slime of the second kind is SLIME_TYPE2_1.
    EXPECT_EQ(DumpLine(),
              R"("dump":{"state":"START","level":1,"coins":100,"lives":5,"well":10,"turn":1,)"
              R"("combo":0,"goals":[{"kind":"WET","n":1},{"kind":"ROCK","n":1}],"cells":[)"
              R"({"x":1,"z":1,"type":"NORMAL","piece":null},)"
              R"({"x":1,"z":2,"type":"NORMAL","piece":"ROCK_1"},)"
              R"({"x":2,"z":1,"type":"WET","piece":null},)"
              R"({"x":2,"z":2,"type":"NORMAL","piece":null},)"
              R"({"x":3,"z":1,"type":"NORMAL","piece":"SLIME_TYPE2_1"},)"
              R"({"x":3,"z":2,"type":"NORMAL","piece":null}],"screens":["pfb_GamePlay"]}})");
}

TEST(TraceDumpTest, MissingPartsReadAsZeroAndEmptyLists) {
    struct Case {
        const char* Name;
        bool BuildFirstWorld;
        std::string Expected;
    };
    // The dump must work without a game manager's level or even a world full of objects: what is
    // absent reads as 0, DEFAULT or an empty list, and no field is left out.
    const Case cases[] = {
        {"empty world", false,
         R"("dump":{"state":"DEFAULT","level":0,"coins":0,"lives":0,"well":0,"turn":0,)"
         R"("combo":0,"goals":[],"cells":[],"screens":[]}})"},
        // The home screen is up and no board has been built: the profile's level.
        {"home screen", true,
         R"("dump":{"state":"DEFAULT","level":1,"coins":100,"lives":5,"well":0,"turn":1,)"
         R"("combo":0,"goals":[],"cells":[],"screens":["pfb_Home"]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestWorld::Options options;
        options.BuildFirstWorld = c.BuildFirstWorld;
        TestWorld world(options);
        world.Frame();
        ScratchDirectory dir;
        // Started only after the world has been built and stepped, so the dump is the single line
        // in the file.
        TraceWriter trace(world.World(), dir.Path() / "dump.trace");
        trace.WriteDump();
        const std::vector<std::string> lines = Lines(dir.Path() / "dump.trace");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Body(lines[0]), c.Expected);
    }
}

// Boots the shipped first world with a trace from before its objects exist, plays level 1 (two
// summons, a merge, a few seconds) and returns the trace's bytes.
std::string RecordRun(const std::filesystem::path& path) {
    // Declared before the world, so it is destroyed after it. The hook below fills it from inside
    // the world's constructor.
    std::unique_ptr<TraceWriter> trace;
    TestWorld::Options options;
    // Runs before the first objects exist, so whatever they log or play while being built is
    // already traced. It refers to the local options and path, which outlive the constructor call.
    options.BeforeBuild = [&](engine::World& world) {
        trace = std::make_unique<TraceWriter>(world, path);
        trace->WriteHeader(options.Seed, 1);
        world.SetAudio(trace->WrapAudio(std::make_unique<engine::RecordingAudio>()));
    };
    TestWorld world(options);
    world.Frame();
    GameManager& manager = *world.LevelManager();
    world.StartLevel();
    world.Advance(0.5f);
    // Put on fixed cells, so that the merge below always finds its two slimes whatever the seed
    // brings to the rest of the board.
    EXPECT_TRUE(manager.TryCreateANewMonster(::MONSTER_TYPE::SLIME, GridPosition(3, 1), 1));
    EXPECT_TRUE(manager.TryCreateANewMonster(::MONSTER_TYPE::SLIME, GridPosition(5, 1), 1));
    world.Advance(1.0f);
    // The first dump shows the two separate slimes; the one at the end shows the result of the
    // merge.
    trace->WriteDump();
    GridController* from = manager.MapManager->GetGridById(3, 1);
    GridController* onto = manager.MapManager->GetGridById(5, 1);
    // An empty cell or a piece that is no monster gives a null pointer here, which the checks
    // below report.
    auto* dragged = from != nullptr ? dynamic_cast<BaseMonsterController*>(from->BaseObj) : nullptr;
    auto* stationary =
        onto != nullptr ? dynamic_cast<BaseMonsterController*>(onto->BaseObj) : nullptr;
    EXPECT_NE(dragged, nullptr);
    EXPECT_NE(stationary, nullptr);
    // A helper that returns a value cannot use the ASSERT macros, so the failed checks above do
    // not leave it; this condition keeps the null pointers from being used.
    if (dragged != nullptr && stationary != nullptr && dragged->Morv_Dragger != nullptr) {
        dragged->Morv_Dragger->OnTouchDown();
        // Stands in for the pointer's travel: the merge partner is set by hand between touch down
        // and touch up. The lift has to come last, since it acts on these two fields.
        dragged->Morv_Dragger->canMerge = true;
        dragged->Morv_Dragger->CanMergeObj = stationary;
        dragged->Morv_Dragger->OnTouchUp();
    }
    world.Advance(3.0f);
    trace->WriteDump();
    // Read while the writer and the world are both alive, so nothing written during their teardown
    // is part of the result.
    return ReadAll(path);
}

TEST(TraceReplayTest, TwoRunsWithTheSameSeedWriteTheSameBytes) {
    ScratchDirectory dir;
    const std::string first = RecordRun(dir.Path() / "first.trace");
    const std::string second = RecordRun(dir.Path() / "second.trace");

    // Times, frames, events, sounds and both dumps must agree, so one random choice made outside
    // the seed would show up as a difference here.
    EXPECT_EQ(first, second);
    // The run is really in the trace: the header, the board being built, the merge, the dumps.
    EXPECT_TRUE(first.starts_with("{\"seed\":1234,\"version\":\"" + std::string(SLIMEWELL_VERSION) +
                                  "\",\"level\":1}\n"));
    EXPECT_NE(first.find(R"("ev":"start_game")"), std::string::npos);
    EXPECT_NE(first.find(R"("sound":"MERGE")"), std::string::npos);
    // Two level 1 slimes merge into a level 2 one, so this piece can come only from the dump after
    // the merge.
    EXPECT_NE(first.find(R"("piece":"SLIME_2")"), std::string::npos);
}

}  // namespace
