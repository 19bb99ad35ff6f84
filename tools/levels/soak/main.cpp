// slimewell-soak: many level starts in one world, as a long session of play would make them.
//
// The first world is built once. Each start plays a stored level chosen at random with the level
// bot and leaves it at a random moment: played out (won, then the win popup's next level or its
// home button; lost, then the lose popup's play again or home), given up through the flag's
// question, given up through the home button's question, or left by starting the next level at
// once (mid-turn when a merge is running), as the map maker's Escape leaves a level it plays. Right
// after every start the level's invariants must hold. Resident memory is printed after the warm-up,
// every 100 starts and at the end; the run fails when it grew by more than the margin from the
// first figure to the last. Built with the sanitizers (the asan preset), any report of theirs ends
// the run too.
//
// Usage: slimewell-soak [--starts N] [--seed S] [--warm-up N] [--margin-mb M]
// Exit status: 0 when every start held and memory stayed within the margin, 1 otherwise, 2 for a
// bad command line.

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "BotWorld.h"
#include "LevelPlayer.h"
#include "content/FirstWorld.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/NullAudio.h"
#include "engine/World.h"
#include "engine/sdl/Png.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/level/LevelData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/SysTime.h"
#include "harness/HeadlessFrame.h"
#include "harness/LevelInvariants.h"
#include "harness/LevelStart.h"
#include "harness/RunClock.h"
#include "services/ads/TestAdService.h"
#include "ui/PopupAskHome.h"
#include "ui/PopupLose.h"
#include "ui/PopupWin.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

constexpr int kStoredLevels = 100;
// Game seconds a popup may take to come up after what brings it.
constexpr double kPopupWaitSeconds = 20.0;
// The longest play of a level that is played out; one that lasts longer is given up instead.
constexpr double kPlayOutSeconds = 240.0;
// The longest play before a level is left early.
constexpr double kEarlyLeaveSeconds = 40.0;

struct Options {
    int Starts = 1000;
    uint64_t Seed = 1;
    int WarmUp = 20;
    double MarginMb = 48.0;
};

std::optional<long> ParseNumber(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "slimewell-soak: %s needs a value\n", argv[i]);
            return std::nullopt;
        }
        const std::optional<long> value = ParseNumber(argv[++i]);
        if (!value) {
            std::fprintf(stderr, "slimewell-soak: %s wants a whole number, not \"%s\"\n",
                         name.data(), argv[i]);
            return std::nullopt;
        }
        if (name == "--starts" && *value > 0) {
            options.Starts = static_cast<int>(*value);
        } else if (name == "--seed") {
            options.Seed = static_cast<uint64_t>(*value);
        } else if (name == "--warm-up") {
            options.WarmUp = static_cast<int>(*value);
        } else if (name == "--margin-mb") {
            options.MarginMb = static_cast<double>(*value);
        } else {
            std::fprintf(stderr,
                         "slimewell-soak: unknown option %s (--starts N, --seed S, --warm-up N, "
                         "--margin-mb M)\n",
                         name.data());
            return std::nullopt;
        }
    }
    return options;
}

// Resident memory of this process in megabytes, from /proc/self/status; 0 when unreadable.
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            const std::optional<long> kb = ParseNumber(
                std::string_view(line).substr(line.find_first_not_of(" \t", 6),
                                              line.find(" kB") - line.find_first_not_of(" \t", 6)));
            return kb ? static_cast<double>(*kb) / 1024.0 : 0.0;
        }
    }
    return 0.0;
}

// How a level is left.
enum class Leave { PLAY_OUT, FLAG, HOME, MID_TURN };
constexpr std::string_view LeaveName(Leave leave) {
    switch (leave) {
        case Leave::PLAY_OUT:
            return "played out";
        case Leave::FLAG:
            return "flag";
        case Leave::HOME:
            return "home button";
        case Leave::MID_TURN:
            return "next start at once";
    }
    return "?";
}

// How the next level is started.
enum class Start { LEVEL_START, WIN_NEXT_LEVEL, LOSE_PLAY_AGAIN };

class Soak {
public:
    explicit Soak(const Options& options) : m_Options(options), m_Random(options.Seed) {}
    ~Soak() {
        m_Player.reset();
        m_World.reset();
        SysTime::SetClock(nullptr);
    }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    int Run() {
        if (const std::string problem = Build(); !problem.empty()) {
            std::fprintf(stderr, "slimewell-soak: %s\n", problem.c_str());
            return 1;
        }
        const auto began = std::chrono::steady_clock::now();
        std::printf(
            "soak: %d level starts in one world, seed %llu, memory margin %.0f MB after "
            "%d starts of warm-up\n",
            m_Options.Starts, static_cast<unsigned long long>(m_Options.Seed), m_Options.MarginMb,
            m_Options.WarmUp);
        Start next = Start::LEVEL_START;
        std::optional<double> firstMb;
        double lastMb = 0.0;
        for (int start = 1; start <= m_Options.Starts; ++start) {
            const int level = Pick(1, kStoredLevels);
            if (const std::string problem = StartLevel(next, level); !problem.empty()) {
                return Fail(start, problem);
            }
            const std::vector<std::string> broken = LevelInvariants::AfterStart(*m_World);
            if (!broken.empty()) {
                std::string lines;
                for (const std::string& rule : broken) {
                    lines += "\n  " + rule;
                }
                return Fail(start,
                            "the level's invariants do not hold right after its start:" + lines);
            }
            const Leave leave = PickLeave();
            const std::optional<Start> after = PlayAndLeave(leave);
            if (!after) {
                return Fail(start, m_Problem);
            }
            next = *after;
            ++m_Left[static_cast<std::size_t>(leave)];

            const bool warmedUp =
                start == m_Options.WarmUp || (m_Options.WarmUp == 0 && start == 1);
            if (warmedUp || start % 100 == 0 || start == m_Options.Starts) {
                lastMb = ResidentMb();
                if (!firstMb && start >= m_Options.WarmUp) {
                    firstMb = lastMb;
                }
                std::printf("start %d of %d: resident %.1f MB (%s)\n", start, m_Options.Starts,
                            lastMb, warmedUp ? "after the warm-up" : "so far");
            } else if (start % 10 == 0) {
                std::printf("start %d of %d: level %d, %s; %d won, %d lost so far\n", start,
                            m_Options.Starts, m_CurrentLevel, std::string(LeaveName(leave)).c_str(),
                            m_Won, m_Lost);
            }
            std::fflush(stdout);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const double first = firstMb.value_or(lastMb);
        std::printf(
            "soak: %d starts in %.1f s, every start clean; %d won, %d lost; left %d played out, "
            "%d by the flag, %d by the home button, %d by the next start at once (%d of them "
            "mid-turn); "
            "%d give-up presses made again; resident %.1f MB after the warm-up, %.1f MB at the end "
            "(%+.1f MB, margin %.0f MB)\n",
            m_Options.Starts, seconds, m_Won, m_Lost, m_Left[0], m_Left[1], m_Left[2], m_Left[3],
            m_MidTurn, m_Retries, first, lastMb, lastMb - first, m_Options.MarginMb);
        if (lastMb - first > m_Options.MarginMb) {
            std::fprintf(stderr,
                         "slimewell-soak: resident memory grew by %.1f MB (from %.1f to %.1f MB), "
                         "more than the margin of %.0f MB; seed %llu\n",
                         lastMb - first, first, lastMb, m_Options.MarginMb,
                         static_cast<unsigned long long>(m_Options.Seed));
            return 1;
        }
        return 0;
    }

private:
    std::string Build() {
        BotWorld bot = BotWorld::Build(m_Options.Seed, SLIMEWELL_DATA_DIR);
        m_World = std::move(bot.World);
        m_Clock = std::move(bot.Clock);
        if (!bot.Error.empty()) {
            return bot.Error;
        }
        m_Manager = bot.Built.LevelManager;
        m_Screens = UIManager::Existing();
        if (m_Screens == nullptr || m_Screens->pfb_Result == nullptr ||
            m_Screens->pfb_GamePlay == nullptr || m_Screens->pfb_Result->PopupWin == nullptr ||
            m_Screens->pfb_Result->PopupLose == nullptr ||
            m_Screens->pfb_GamePlay->PopupAskHome == nullptr) {
            return "the first world has no gameplay or result screen, or one of their popups";
        }
        return "";
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    double PickSeconds(double high) {
        return std::uniform_real_distribution<double>(0.0, high)(m_Random);
    }
    Leave PickLeave() {
        switch (Pick(0, 9)) {
            case 0:
            case 1:
            case 2:
                return Leave::PLAY_OUT;
            case 3:
            case 4:
                return Leave::FLAG;
            case 5:
            case 6:
                return Leave::HOME;
            default:
                return Leave::MID_TURN;
        }
    }

    // A life for every start: the lose popup's play again and the questions cost one.
    void KeepLives() {
        if (PlayerData* profile = Facade::CurrentPlayerData();
            profile != nullptr && profile->GetCurrentLife() < 2) {
            profile->SetCurrentLife(5);
        }
    }

    // The next level's start, by the way the last one was left (a popup's button is pressed
    // through the last level's player); then a new player for it.
    std::string StartLevel(Start how, int level) {
        KeepLives();
        switch (how) {
            case Start::LEVEL_START:
                if (!LevelStart::Play(*m_Manager, level)) {
                    return "level " + std::to_string(level) + " could not start: no screens";
                }
                break;
            case Start::WIN_NEXT_LEVEL:
            case Start::LOSE_PLAY_AGAIN: {
                Presser presser(*this);
                if (!presser.Press(how == Start::WIN_NEXT_LEVEL ? "PopupWin/btnNextLevel"
                                                                : "PopupLose/btnPlayAgain")) {
                    return presser.Problem();
                }
                break;
            }
        }
        if (m_Manager->GetGAME_STATE() != ::GAME_STATE::START ||
            m_Manager->CurrentLevelData == nullptr) {
            return "the level did not start";
        }
        m_CurrentLevel = m_Manager->CurrentLevelData->Level;
        m_Player = std::make_unique<LevelPlayer>(
            *m_World, Pick(0, 1) == 0 ? BotPolicy::AIM : BotPolicy::RANDOM, m_Random(), m_Timings);
        return "";
    }

    // Plays the level just started and leaves it as `leave` says; how the next one then starts,
    // or none (and m_Problem) when something did not work.
    std::optional<Start> PlayAndLeave(Leave leave) {
        if (const std::string problem = m_Player->Begin(); !problem.empty()) {
            m_Problem = problem;
            return std::nullopt;
        }
        BotRunResult counts;
        const double cap =
            leave == Leave::PLAY_OUT ? kPlayOutSeconds : PickSeconds(kEarlyLeaveSeconds);
        const RunOutcome outcome = m_Player->Play(cap, counts);
        if (outcome == RunOutcome::STUCK && m_Player->Runner().Failed()) {
            m_Problem = "the bot's touch failed: " + m_Player->Runner().Error();
            return std::nullopt;
        }
        if (m_Player->Ended()) {
            return AfterTheEnd();
        }
        switch (leave) {
            case Leave::PLAY_OUT:
            case Leave::FLAG:
                return GiveUp("btnSurrender");
            case Leave::HOME:
                return GiveUp("btnHome");
            case Leave::MID_TURN:
                return LeaveMidTurn();
        }
        return Start::LEVEL_START;
    }

    // The level ended by itself: through the win or lose popup to the next start.
    std::optional<Start> AfterTheEnd() {
        const bool won = m_Player->Won();
        (won ? m_Won : m_Lost) += 1;
        if (Pick(0, 1) == 0) {
            return won ? Start::WIN_NEXT_LEVEL : Start::LOSE_PLAY_AGAIN;
        }
        return PressAll({won ? "PopupWin/btnHome" : "PopupLose/btnHome"}, Start::LEVEL_START);
    }

    // The flag or home button, then yes to its question; the flag's lose popup then plays again
    // or goes home. A level that ends by itself meanwhile (a chain still running when the play
    // stopped) is left through its popup instead.
    std::optional<Start> GiveUp(const char* button) {
        const engine::GameObject& question = m_Screens->pfb_GamePlay->PopupAskHome->GetGameObject();
        const engine::ui::CanvasGroup* group = m_Screens->pfb_GamePlay->CanvasComponent;
        const auto buttonsWork = [group] { return group == nullptr || group->Interactable; };
        // A press on the frame a turn opens (a chain's slime set off) asks nothing: again.
        for (int attempt = 1; !question.ActiveInHierarchy(); ++attempt) {
            if (!FramesUntil([&] { return buttonsWork() || m_Player->Ended(); })) {
                m_Problem =
                    std::string(button) + ": the gameplay screen's buttons never took touches";
                return std::nullopt;
            }
            if (m_Player->Ended()) {
                return AfterTheEnd();
            }
            if (attempt > 3) {
                m_Problem = std::string(button) + " was pressed 3 times and asked nothing";
                return std::nullopt;
            }
            if (!PressAll({button}, Start::LEVEL_START)) {
                return std::nullopt;
            }
            (void)FramesUntil([&] { return question.ActiveInHierarchy() || m_Player->Ended(); });
            if (m_Player->Ended() && !question.ActiveInHierarchy()) {
                return AfterTheEnd();
            }
            m_Retries += question.ActiveInHierarchy() ? 0 : 1;
        }
        if (std::string_view(button) != "btnSurrender") {
            return PressAll({"PopupAskHome/btnYes"}, Start::LEVEL_START);
        }
        if (Pick(0, 1) == 0) {
            return PressAll({"PopupAskHome/btnYes"}, Start::LOSE_PLAY_AGAIN);
        }
        return PressAll({"PopupAskHome/btnYes", "PopupLose/btnHome"}, Start::LEVEL_START);
    }

    // Frames until `done` holds; false when it still does not after the popup wait.
    template <class Done>
    bool FramesUntil(Done done) {
        const double until = m_Player->Now() + kPopupWaitSeconds;
        while (!done() && m_Player->Now() < until) {
            m_Player->Frame();
        }
        return done();
    }

    std::optional<Start> PressAll(std::initializer_list<const char*> buttons, Start then) {
        Presser presser(*this);
        for (const char* button : buttons) {
            if (!presser.Press(button)) {
                m_Problem = presser.Problem();
                return std::nullopt;
            }
        }
        return then;
    }

    // Half the time the level is left at the random moment the play stopped; otherwise the bot
    // first makes moves until a merge's turn is open. The flag, the home button and Escape rest
    // during a turn, so the level is left as the map maker's Escape leaves the level it plays:
    // the level ends, its pieces are sent back, and the next level starts at once. True when a
    // turn was open then.
    std::optional<Start> LeaveMidTurn() {
        if (Pick(0, 1) == 0) {
            for (int move = 0; move < 4 && !m_Player->TurnOpen() && !m_Player->Ended(); ++move) {
                m_Player->Settle();
                if (m_Player->Ended() || !m_Player->MoveOnce()) {
                    break;
                }
            }
        }
        if (m_Player->Ended()) {
            return AfterTheEnd();
        }
        m_MidTurn += m_Player->TurnOpen() ? 1 : 0;
        m_Manager->SetGAME_STATE(::GAME_STATE::END);
        EventHandler::ExecuteEvent(EventID::m_despawn);
        if (UIManager* screens = UIManager::Existing()) {
            screens->DeactivateAllPopup();
        }
        return Start::LEVEL_START;
    }

    // Presses buttons of the level's screens through the player's input path, each once it
    // shows, and waits for the press to be done.
    class Presser {
    public:
        explicit Presser(Soak& soak) : m_Soak(soak) {}
        bool Press(const std::string& path) {
            LevelPlayer& player = *m_Soak.m_Player;
            const engine::GameObject* shows = Showing(path);
            const auto ready = [&] {
                return shows != nullptr ? shows->ActiveInHierarchy() : ScreenTakesTouches();
            };
            const double until = player.Now() + kPopupWaitSeconds;
            while (!ready() && player.Now() < until) {
                player.Frame();
            }
            if (!ready()) {
                m_Problem = path + ": its popup or screen did not take touches within " +
                            std::to_string(static_cast<int>(kPopupWaitSeconds)) + " s";
                return false;
            }
            ScriptAction action;
            action.Time = player.Now();
            action.Verb = ScriptVerb::PRESS;
            action.Name = path;
            const std::size_t errorsBefore = ErrorLines().size();
            player.Runner().Queue(std::move(action));
            while (!player.Runner().Finished() && !player.Runner().Failed()) {
                player.Frame();
            }
            if (player.Runner().Failed()) {
                m_Problem = path + ": " + player.Runner().Error();
                return false;
            }
            if (ErrorLines().size() != errorsBefore) {
                m_Problem = path + ": " + ErrorLines().back();
                return false;
            }
            return true;
        }
        [[nodiscard]] const std::string& Problem() const { return m_Problem; }

    private:
        // The popup a button belongs to, which must show before it can be pressed.
        [[nodiscard]] const engine::GameObject* Showing(const std::string& path) const {
            const UIManager& screens = *m_Soak.m_Screens;
            if (path.rfind("PopupWin/", 0) == 0) {
                return &screens.pfb_Result->PopupWin->GetGameObject();
            }
            if (path.rfind("PopupLose/", 0) == 0) {
                return &screens.pfb_Result->PopupLose->GetGameObject();
            }
            if (path.rfind("PopupAskHome/", 0) == 0) {
                return &screens.pfb_GamePlay->PopupAskHome->GetGameObject();
            }
            return nullptr;
        }
        // The gameplay screen's buttons take no touch while its group is not interactable (a
        // screen coming in).
        [[nodiscard]] bool ScreenTakesTouches() const {
            const engine::ui::CanvasGroup* group = m_Soak.m_Screens->pfb_GamePlay->CanvasComponent;
            return group == nullptr || group->Interactable;
        }
        [[nodiscard]] const std::vector<std::string>& ErrorLines() const {
            return m_Soak.m_Errors.Lines;
        }

        Soak& m_Soak;
        std::string m_Problem;
    };

    // The error lines of the log: a press the runner could not make is one.
    struct ErrorLog final : engine::ILogSink {
        ErrorLog() { engine::Log::AddSink(this); }
        ~ErrorLog() override { engine::Log::RemoveSink(this); }
        ErrorLog(const ErrorLog&) = delete;
        ErrorLog& operator=(const ErrorLog&) = delete;
        void Write(const engine::LogEntry& entry) override {
            if (entry.Level == engine::LogLevel::ERROR &&
                entry.Message.find(": press ") != std::string::npos) {
                Lines.push_back(entry.Message);
            }
        }
        std::vector<std::string> Lines;
    };

    int Fail(int start, const std::string& problem) const {
        std::fprintf(stderr, "slimewell-soak: start %d (level %d, seed %llu): %s\n", start,
                     m_CurrentLevel, static_cast<unsigned long long>(m_Options.Seed),
                     problem.c_str());
        return 1;
    }

    Options m_Options;
    std::mt19937_64 m_Random;
    ErrorLog m_Errors;
    BotRunTimings m_Timings;
    std::unique_ptr<engine::World> m_World;
    std::unique_ptr<RunClock> m_Clock;
    GameManager* m_Manager = nullptr;
    const UIManager* m_Screens = nullptr;
    std::unique_ptr<LevelPlayer> m_Player;
    std::string m_Problem;
    int m_CurrentLevel = 0;
    int m_Won = 0;
    int m_Lost = 0;
    int m_MidTurn = 0;
    // Presses of the flag or home button that asked nothing and were made again.
    int m_Retries = 0;
    std::array<int, 4> m_Left{};
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    // The game's own log lines (a full board, a missing picture) are not the soak's to show.
    engine::Log::SetConsoleEnabled(false);
    int status = 0;
    {
        Soak soak(*options);
        status = soak.Run();
    }
    engine::Log::SetConsoleEnabled(true);
    return status;
}
