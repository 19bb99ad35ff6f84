/*
 * Connects the number fields and step buttons to the map maker, which holds the values. A typed
 * text goes through OnEndEdit and a button through StepBy; both end in Apply, which calls the map
 * maker's setter and then Show to refill the fields. SettingsChanged also leads to Show, so
 * changes made elsewhere reach the screen. No copy of a value is kept here.
 */
#include "editor/MapMakerSettings.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "editor/pfb_MapMaker.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"

namespace {
// Awake and Show walk this list, so a setting left out of it would have neither listeners nor a
// filled field.
constexpr MapMakerSettings::Setting kSettings[] = {
    MapMakerSettings::Setting::SUMMONS,
    MapMakerSettings::Setting::WIDTH,
    MapMakerSettings::Setting::HEIGHT,
    MapMakerSettings::Setting::TWO_STARS,
    MapMakerSettings::Setting::THREE_STARS,
};

// Digits only, no sign, no blanks: what the field is meant to hold. Empty for anything else,
// and for a number too large for an int.
std::optional<int> WholeNumber(const std::string& text) {
    // Rejects a sign before from_chars sees it, since that would read "-3" as a number.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Catches digits that do not fit an int, such as "99999999999".
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
}  // namespace

std::string_view MapMakerSettings::Name(Setting setting) {
    switch (setting) {
        case Setting::SUMMONS:
            return "Summons";
        case Setting::WIDTH:
            return "Width";
        case Setting::HEIGHT:
            return "Height";
        case Setting::TWO_STARS:
            return "TwoStars";
        case Setting::THREE_STARS:
            return "ThreeStars";
    }
    return "";
}

std::string_view MapMakerSettings::Label(Setting setting) {
    switch (setting) {
        case Setting::TWO_STARS:
            return "2 stars";
        case Setting::THREE_STARS:
            return "3 stars";
        // Settings without a wording of their own are shown under their object name.
        default:
            return Name(setting);
    }
}

int MapMakerSettings::Least(Setting setting) {
    switch (setting) {
        case Setting::SUMMONS:
            return pfb_MapMaker::MinSummons;
        case Setting::TWO_STARS:
        case Setting::THREE_STARS:
            return 0;
        // Width and height share the limits of a board side.
        default:
            return pfb_MapMaker::MinBoardSide;
    }
}

int MapMakerSettings::Most(Setting setting) {
    switch (setting) {
        case Setting::SUMMONS:
        case Setting::TWO_STARS:
        case Setting::THREE_STARS:
            // Star thresholds count summons left at the win, so they share the upper limit of the
            // summons.
            return pfb_MapMaker::MaxSummons;
        default:
            return pfb_MapMaker::MaxBoardSide;
    }
}

void MapMakerSettings::Awake() {
    // The loop variable is captured by value, so each listener keeps the setting of its own row.
    for (const Setting setting : kSettings) {
        Row& row = RowOf(setting);
        if (row.Field != nullptr) {
            row.Field->OnEndEdit.AddListener(
                [this, setting](const std::string& text) { OnEndEdit(setting, text); });
        }
        if (row.Minus != nullptr) {
            row.Minus->OnClick.AddListener([this, setting] { StepBy(setting, -1); });
        }
        if (row.Plus != nullptr) {
            row.Plus->OnClick.AddListener([this, setting] { StepBy(setting, 1); });
        }
    }
    if (MapMaker != nullptr) {
        // Needs MapMaker to be set before Awake; otherwise the fields would not follow a load or
        // an undo.
        MapMaker->SettingsChanged.AddListener([this] { Show(); });
    }
}

int MapMakerSettings::Value(Setting setting) const {
    if (MapMaker == nullptr) {
        return 0;
    }
    switch (setting) {
        case Setting::SUMMONS:
            return MapMaker->Summons();
        case Setting::WIDTH:
            return MapMaker->Width();
        case Setting::HEIGHT:
            return MapMaker->Height();
        case Setting::TWO_STARS:
            return MapMaker->StarSummons().TwoStars;
        case Setting::THREE_STARS:
            return MapMaker->StarSummons().ThreeStars;
    }
    return 0;
}

bool MapMakerSettings::Apply(Setting setting, int value) {
    if (MapMaker == nullptr) {
        return false;
    }
    bool taken = false;
    switch (setting) {
        case Setting::SUMMONS:
            taken = MapMaker->SetSummons(value);
            break;
        case Setting::WIDTH:
            // The setter takes both sides, so the side that is not being edited is passed as it
            // stands.
            taken = MapMaker->SetBoardSize(value, MapMaker->Height());
            break;
        case Setting::HEIGHT:
            taken = MapMaker->SetBoardSize(MapMaker->Width(), value);
            break;
        case Setting::TWO_STARS:
            // Both thresholds go in together: changing one also hands over the current value of
            // the other.
            taken = MapMaker->SetStarSummons({value, MapMaker->StarSummons().ThreeStars});
            break;
        case Setting::THREE_STARS:
            taken = MapMaker->SetStarSummons({MapMaker->StarSummons().TwoStars, value});
            break;
    }
    // Runs after a refusal too, which puts the old value back over the text the designer typed.
    Show();  // the value taken, or the one kept
    return taken;
}

void MapMakerSettings::StepBy(Setting setting, int by) {
    if (MapMaker == nullptr) {
        return;
    }
    const int value = Value(setting);
    // A stored level may lie outside the range: a step brings it back inside.
    const int next = std::clamp(value + by, Least(setting), Most(setting));
    // Equal only when the value already sits at the end it is pushed towards. If the most were 20,
    // a stored 25 would go to 20 with either button, and a further plus would only produce the
    // message.
    if (next == value) {
        MapMaker->Say(std::string(Label(setting)) + " is " + std::to_string(value) + ", its " +
                      (by < 0 ? "least" : "most"));
        return;
    }
    Apply(setting, next);
}

void MapMakerSettings::OnEndEdit(Setting setting, const std::string& text) {
    if (MapMaker == nullptr) {
        return;
    }
    // Only the form of the text is checked here; a whole number outside the range is left for the
    // map maker to refuse through Apply.
    const std::optional<int> value = WholeNumber(text);
    if (!value) {
        MapMaker->Say(std::string(Label(setting)) + " must be a whole number from " +
                      std::to_string(Least(setting)) + " to " + std::to_string(Most(setting)) +
                      ": \"" + text + "\" is refused");
        Show();
        return;
    }
    // Returns before Apply, so merely leaving a field does not call a setter. For the stars this
    // matters, as a value shown only because the summons give it is not handed over as one the
    // designer set.
    if (*value == Value(setting)) {
        return;  // the focus went without a change
    }
    Apply(setting, *value);
}

void MapMakerSettings::Show() {
    for (const Setting setting : kSettings) {
        // A row without a field is skipped; with no map maker, Value makes the fields show 0.
        if (engine::ui::TextField* field = RowOf(setting).Field) {
            field->SetText(std::to_string(Value(setting)));
        }
    }
}
