#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

// What one line of an input script asks for.
enum class ScriptVerb {
    TAP_WELL,     // T tap-well
    TAP_CELL,     // T tap-cell X Z
    DRAG,         // T drag X1 Z1 X2 Z2
    DRAG_TO_BIN,  // T drag-to-bin X Z
    PRESS,        // T press NAME   (NAME may be a path: PopupWin/btnHome)
    TAP_SCREEN,   // T tap-screen X Y   (reference pixels, 1080 x 1920, origin top left)
    KEY,          // T key NAME
    FOCUS,        // T focus lost | T focus gained   (the window losing or getting focus back)
    TYPE,         // T type TEXT   (the rest of the line, into the focused text field)
    DUMP,         // T dump
    QUIT,         // T quit
};

// One timed action of a script.
struct ScriptAction {
    double Time = 0.0;  // game seconds since the world started
    ScriptVerb Verb = ScriptVerb::DUMP;
    int Line = 0;  // 1-based line of the file, for messages
    // Board cells (1-based, as the board counts them): the cell of tap-cell and drag-to-bin, the
    // start of a drag.
    glm::ivec2 Cell{0};
    // The end cell of a drag.
    glm::ivec2 ToCell{0};
    // The point of tap-screen, reference pixels.
    glm::vec2 Point{0.0f};
    // The button of press, the key of key, "lost" or "gained" for focus, the text of type.
    std::string Name;
};

// A script of timed input actions for headless runs: one action per line, the time first.
//
//   # comment (to the end of the line); blank lines are allowed
//   0.5 press btnStart
//   2   drag 1 1 2 1
//
// Times are non-negative decimal game seconds up to MaxTime and never go back from one line to
// the next. The point of tap-screen must fit a float. Cell numbers are positive integers. The
// TEXT of type is the rest of its line without the blanks around it (blanks inside are kept; a
// '#' still starts a comment). Every bad line gives one
// message "<file>:<line>: <reason>" and is left out; the other lines are still read.
class ScriptFile {
public:
    // The latest time a line may have: a day of game time. A later one would keep a run waiting
    // for it for days.
    static constexpr double MaxTime = 24.0 * 60.0 * 60.0;
    // The largest file Load reads.
    static constexpr std::uintmax_t MaxFileBytes = 16u * 1024u * 1024u;

    // Reads the file. Anything but a readable regular file of at most MaxFileBytes gives one
    // message naming the path and the reason: "<path>: cannot open the file", "<path>: is a
    // folder, not a script file", "<path>: is not a regular file" and the like.
    [[nodiscard]] static ScriptFile Load(const std::filesystem::path& path);
    // Reads script text; `fileName` is the name the messages start with.
    [[nodiscard]] static ScriptFile Parse(std::string_view text, std::string fileName);

    [[nodiscard]] const std::string& FileName() const { return m_FileName; }
    // The good lines in file order.
    [[nodiscard]] const std::vector<ScriptAction>& Actions() const { return m_Actions; }
    // Every problem found, in file order.
    [[nodiscard]] const std::vector<std::string>& Errors() const { return m_Errors; }
    [[nodiscard]] bool Ok() const { return m_Errors.empty(); }
    // The first problem; empty when there is none.
    [[nodiscard]] std::string FirstError() const;

    // The script's name for an action, as messages print it: "run.txt:4".
    [[nodiscard]] std::string Where(const ScriptAction& action) const;

    // Adds an action after the last one, for a script written as the run goes. An action timed
    // before the last one is moved to the last one's time, so times never go back.
    void Append(ScriptAction action);

private:
    void ParseLine(std::string_view line, int lineNumber);
    void AddError(int lineNumber, const std::string& reason);

    std::string m_FileName;
    std::vector<ScriptAction> m_Actions;
    std::vector<std::string> m_Errors;
    // The last good time and how it was written, for the "earlier than" message.
    double m_PreviousTime = 0.0;
    std::string m_PreviousTimeText;
};
