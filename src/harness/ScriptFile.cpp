/*
 * Reads a script of timed input into a list of actions, keeping one error for each refused line
 * instead of stopping at the first. Load vets and reads the file, Parse cuts the text into lines,
 * and ParseLine checks time, verb and arguments in that order, adding an action only when all of
 * them hold. m_PreviousTime and m_PreviousTimeText carry the last accepted time from line to line,
 * so a script cannot run backwards. The kVerbs table says what each verb takes.
 */
#include "harness/ScriptFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

// Whitespace-separated words of a line, its comment already cut off.
std::vector<std::string_view> SplitWords(std::string_view line) {
    // The words are views into the line, not copies: the text must outlive them, and ParseLine
    // uses their addresses to find where typed text begins and ends.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') {
            ++at;
        }
        // Blanks at the end of the line leave nothing between start and at, so they add no empty
        // word.
        if (at > start) {
            words.push_back(line.substr(start, at - start));
        }
    }
    return words;
}

// A plain decimal: an optional minus, digits with an optional fraction ("2", "0.25", ".5",
// "-1"). No exponent, no sign of plus, no "inf" or "nan": what a person writes for seconds or
// pixels. Empty when the text is not one; a value too large for a double is not finite.
std::optional<double> ParseDecimal(std::string_view text) {
    // from_chars alone would accept "1e3", "inf" and "nan", so this scan turns them away first. It
    // wants at least one digit: "5." passes, "-" and "." do not.
    std::size_t at = text.starts_with('-') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Gives HUGE_VAL instead of nothing, so that callers can tell a number too large to hold from
    // text that is no number and word their errors accordingly.
    if (error == std::errc::result_out_of_range) {
        return HUGE_VAL;
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParsePositiveInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up, so "3x" is refused, as are "0", "-2" and a number too large
    // for an int.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// Arguments is more than message text: ParseLine splits it to name the argument that is wrong, so
// for verbs whose arguments are checked one by one it needs as many words as ArgumentCount says.
struct VerbInfo {
    std::string_view Word;
    ScriptVerb Verb;
    // What follows the verb, as the "needs" message names it; empty for none.
    std::string_view Arguments;
    // Not consulted for a RestOfLine verb, which takes one word or more.
    int ArgumentCount;
    // The one argument is the rest of the line, blanks inside and all.
    bool RestOfLine = false;
};

// A new verb needs a row here and, if it takes arguments, a case in ParseLine's switch that stores
// them. Words are matched whole and in lower case as written.
constexpr VerbInfo kVerbs[] = {
    {"tap-well", ScriptVerb::TAP_WELL, "", 0},
    {"tap-cell", ScriptVerb::TAP_CELL, "X Z", 2},
    {"drag", ScriptVerb::DRAG, "X1 Z1 X2 Z2", 4},
    {"drag-to-bin", ScriptVerb::DRAG_TO_BIN, "X Z", 2},
    {"press", ScriptVerb::PRESS, "NAME", 1},
    {"tap-screen", ScriptVerb::TAP_SCREEN, "X Y", 2},
    {"key", ScriptVerb::KEY, "NAME", 1},
    {"focus", ScriptVerb::FOCUS, "lost|gained", 1},
    {"type", ScriptVerb::TYPE, "TEXT", 1, true},
    {"dump", ScriptVerb::DUMP, "", 0},
    {"quit", ScriptVerb::QUIT, "", 0},
};

// The result points into the constant table, so it stays valid for the whole run; null means the
// word is no verb.
const VerbInfo* FindVerb(std::string_view word) {
    for (const VerbInfo& info : kVerbs) {
        if (info.Word == word) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace

ScriptFile ScriptFile::Load(const std::filesystem::path& path) {
    ScriptFile refused;
    refused.m_FileName = path.string();
    // Hands back a script with no actions and a single error, so a caller learns of an unreadable
    // file the same way as of a bad line.
    const auto refuse = [&refused](const std::string& reason) {
        refused.m_Errors.push_back(refused.m_FileName + ": " + reason);
        return refused;
    };
    // A folder opens as a stream that reads nothing, and a pipe or device may never end: only a
    // regular file is a script.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::directory) {
        return refuse("is a folder, not a script file");
    }
    // A path where nothing exists passes this test on purpose of the exists() half, and is then
    // refused below as a file that cannot be opened.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return refuse("is not a regular file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return refuse("cannot open the file");
    }
    // The size is tested before the content is copied into memory. If it cannot be told, the limit
    // is skipped and the read goes ahead.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > MaxFileBytes) {
        return refuse("is " + std::to_string(size) + " bytes, more than a script's " +
                      std::to_string(MaxFileBytes));
    }
    std::stringstream text;
    // Copying an empty file sets the fail flag on text, not the bad flag on in, so an empty file
    // counts as an empty script and not as a read error.
    text << in.rdbuf();
    if (in.bad()) {
        return refuse("could not be read");
    }
    return Parse(text.str(), path.string());
}

ScriptFile ScriptFile::Parse(std::string_view text, std::string fileName) {
    ScriptFile script;
    script.m_FileName = std::move(fileName);
    int lineNumber = 0;
    std::size_t at = 0;
    // With <= a text ending in a newline yields one last empty line, which ParseLine ignores.
    // Because at moves past the newline, or past the end on the last line, the loop ends.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++lineNumber;
        std::string_view line = text.substr(at, end - at);
        // SplitWords does not treat a carriage return as a blank, so with Windows line ends "quit"
        // would otherwise be read as an unknown action.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        script.ParseLine(line, lineNumber);
        at = end + 1;
    }
    return script;
}

std::string ScriptFile::FirstError() const {
    return m_Errors.empty() ? "" : m_Errors.front();
}

std::string ScriptFile::Where(const ScriptAction& action) const {
    return m_FileName + ":" + std::to_string(action.Line);
}

// Keeps m_Actions in time order by moving a late arrival up: after an action at 5 s, one given for
// 3 s is stored at 5 s. ParseLine refuses such a line instead and adds its actions directly.
void ScriptFile::Append(ScriptAction action) {
    if (!m_Actions.empty() && action.Time < m_Actions.back().Time) {
        action.Time = m_Actions.back().Time;
    }
    m_Actions.push_back(std::move(action));
}

void ScriptFile::AddError(int lineNumber, const std::string& reason) {
    m_Errors.push_back(m_FileName + ":" + std::to_string(lineNumber) + ": " + reason);
}

void ScriptFile::ParseLine(std::string_view line, int lineNumber) {
    // The cut comes before the verb is known, so it applies to typed text too: "1 type a#b" types
    // "a".
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) {
        return;
    }

    const std::string timeText(words[0]);
    const std::optional<double> time = ParseDecimal(words[0]);
    if (!time) {
        AddError(lineNumber, "time '" + timeText + "' is not a decimal number of seconds");
        return;
    }
    // Tested before the limit, which an infinite value would also exceed, so that the message fits
    // the cause.
    if (!std::isfinite(*time)) {
        AddError(lineNumber, "time " + timeText + " is not finite");
        return;
    }
    if (*time > MaxTime) {
        AddError(lineNumber, "time " + timeText + " is beyond the longest run, " +
                                 std::to_string(static_cast<long>(MaxTime)) + " s");
        return;
    }
    if (*time < 0.0) {
        AddError(lineNumber, "time " + timeText + " is negative");
        return;
    }
    // An empty m_PreviousTimeText means no line has been accepted yet. Equal times are fine, and
    // refused lines do not count: after 1 s and a 5 s line with an unknown verb, 3 s is compared
    // with 1 s and passes.
    if (!m_PreviousTimeText.empty() && *time < m_PreviousTime) {
        AddError(lineNumber,
                 "time " + timeText + " is earlier than the previous line's " + m_PreviousTimeText);
        return;
    }
    if (words.size() < 2) {
        AddError(lineNumber, "time " + timeText + " has no action");
        return;
    }

    const VerbInfo* verb = FindVerb(words[1]);
    if (verb == nullptr) {
        AddError(lineNumber, "unknown action '" + std::string(words[1]) + "'");
        return;
    }
    const std::string verbWord(verb->Word);
    const std::size_t argumentCount = words.size() - 2;
    if (verb->RestOfLine) {
        if (argumentCount == 0) {
            AddError(lineNumber, verbWord + " needs " + std::string(verb->Arguments));
            return;
        }
        // From the first word after the verb to the end of the last one.
        const std::size_t from = static_cast<std::size_t>(words[2].data() - line.data());
        // Subtracting addresses works because the words are views into this same line. For "2 type
        // a  b " from is 7 and to is 11, which keeps both inner blanks and drops the last one.
        const std::size_t to =
            static_cast<std::size_t>(words.back().data() - line.data()) + words.back().size();
        ScriptAction action;
        action.Time = *time;
        action.Verb = verb->Verb;
        action.Line = lineNumber;
        action.Name = std::string(line.substr(from, to - from));
        m_PreviousTime = *time;
        m_PreviousTimeText = timeText;
        m_Actions.push_back(std::move(action));
        return;
    }
    // Too many arguments are refused like too few. Past this point words[2 + i] exists for every
    // argument the verb names.
    if (argumentCount != static_cast<std::size_t>(verb->ArgumentCount)) {
        AddError(lineNumber, verb->ArgumentCount == 0
                                 ? verbWord + " takes no arguments"
                                 : verbWord + " needs " + std::string(verb->Arguments));
        return;
    }

    ScriptAction action;
    action.Time = *time;
    action.Verb = verb->Verb;
    action.Line = lineNumber;

    // Argument i of the line, named as the "needs" message names it.
    const std::vector<std::string_view> names = SplitWords(verb->Arguments);
    // Adds the error itself, so the caller only has to return when it gets nothing.
    const auto cellNumber = [&](std::size_t i) -> std::optional<int> {
        const std::optional<int> value = ParsePositiveInt(words[2 + i]);
        if (!value) {
            AddError(lineNumber, verbWord + " " + std::string(names[i]) + " '" +
                                     std::string(words[2 + i]) + "' is not a positive integer");
        }
        return value;
    };

    switch (verb->Verb) {
        case ScriptVerb::TAP_CELL:
        case ScriptVerb::DRAG_TO_BIN:
        case ScriptVerb::DRAG: {
            // Holds two numbers, or four for a drag: "drag 1 2 3 4" goes from cell (1, 2) to cell
            // (3, 4).
            std::vector<int> numbers;
            for (std::size_t i = 0; i < argumentCount; ++i) {
                const std::optional<int> value = cellNumber(i);
                if (!value) {
                    return;
                }
                numbers.push_back(*value);
            }
            action.Cell = {numbers[0], numbers[1]};
            if (verb->Verb == ScriptVerb::DRAG) {
                action.ToCell = {numbers[2], numbers[3]};
            }
            break;
        }
        case ScriptVerb::TAP_SCREEN:
            for (std::size_t i = 0; i < 2; ++i) {
                const std::optional<double> value = ParseDecimal(words[2 + i]);
                if (!value) {
                    AddError(lineNumber, verbWord + " " + std::string(names[i]) + " '" +
                                             std::string(words[2 + i]) + "' is not a number");
                    return;
                }
                // A point is held in floats: beyond their range it would be infinite.
                if (!std::isfinite(*value) ||
                    std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max())) {
                    AddError(lineNumber, verbWord + " " + std::string(names[i]) + " '" +
                                             std::string(words[2 + i]) +
                                             "' is beyond the range of a coordinate");
                    return;
                }
                action.Point[static_cast<int>(i)] = static_cast<float>(*value);
            }
            break;
        case ScriptVerb::PRESS: {
            action.Name = std::string(words[2]);
            const std::string_view name = words[2];
            // The name is a path with slashes between its parts: "Menu/Play" passes, while
            // "/Menu", "Menu/" and "Menu//Play" each have an empty part.
            if (name.starts_with('/') || name.ends_with('/') ||
                name.find("//") != std::string_view::npos) {
                AddError(lineNumber, "press " + action.Name + ": a part of the path is empty");
                return;
            }
            break;
        }
        case ScriptVerb::KEY:
            action.Name = std::string(words[2]);
            break;
        case ScriptVerb::FOCUS:
            action.Name = std::string(words[2]);
            if (action.Name != "lost" && action.Name != "gained") {
                AddError(lineNumber, "focus '" + action.Name + "' is neither lost nor gained");
                return;
            }
            break;
        case ScriptVerb::TYPE:  // read above, as the rest of the line
        case ScriptVerb::TAP_WELL:
        case ScriptVerb::DUMP:
        case ScriptVerb::QUIT:
            break;
    }

    // Reached by accepted lines only, since each refusal above has already returned; that is what
    // keeps a bad line's time out of the order check.
    m_PreviousTime = *time;
    m_PreviousTimeText = timeText;
    m_Actions.push_back(std::move(action));
}
