/*
 * Converts an atlas layout to index text and back, and builds an atlas from a layout and its page
 * images. Reading stops at the first problem and puts the reason in Error; Layout may then be
 * partly filled. Presence and type are tested before a field is fetched, because the JSON library
 * throws on a mismatched get. Pages are read before sprites, since each sprite's page number is
 * checked against the page count. Whether a rectangle fits its page is left to the atlas, as image
 * sizes are not known while reading.
 */
#include "engine/AtlasLayout.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "engine/JsonNesting.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A page name must stay in the index's folder: no folders, no climbing out, nothing hidden.
[[nodiscard]] bool IsPlainFileName(std::string_view name) {
    // The empty test comes first because front() needs at least one character. Refusing a leading
    // dot also rules out "." and "..".
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.front() != '.';
}

[[nodiscard]] bool IsNumberArray(const Json& value, std::size_t size) {
    if (!value.is_array() || value.size() != size) {
        return false;
    }
    for (const Json& item : value) {
        if (!item.is_number()) {
            return false;
        }
    }
    return true;
}

// Goes by how the number is written: 3 passes, but 3.0 is stored as a float and is refused.
[[nodiscard]] bool IsIntegerArray(const Json& value, std::size_t size) {
    if (!IsNumberArray(value, size)) {
        return false;
    }
    for (const Json& item : value) {
        if (!item.is_number_integer()) {
            return false;
        }
    }
    return true;
}

// Returns an empty string on success, otherwise the reason. On failure the entry may already hold
// some fields, so the caller must drop it.
std::string ReadSprite(const Json& item, std::size_t pageCount, AtlasLayout::Entry& entry) {
    if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
        item["key"].get_ref<const std::string&>().empty()) {
        return "a sprite has no key";
    }
    entry.Key = item["key"].get<std::string>();
    const std::string where = "sprite " + entry.Key + ": ";
    // The parser stores whole numbers from 0 up as unsigned, so -1 and 0.0 both fail here. With
    // two pages listed, only 0 and 1 pass.
    if (!item.contains("page") || !item["page"].is_number_unsigned() ||
        item["page"].get<std::size_t>() >= pageCount) {
        return where + "its page is not one of the listed pages";
    }
    entry.Page = item["page"].get<std::size_t>();
    if (!item.contains("rect") || !IsIntegerArray(item["rect"], 4)) {
        return where + "its rect is not four whole numbers";
    }
    const Json& rect = item["rect"];
    // Read as 64 bits so the limit is applied before narrowing to int; 4294967301 would otherwise
    // turn into 5.
    const auto x = rect[0].get<int64_t>();
    const auto y = rect[1].get<int64_t>();
    const auto w = rect[2].get<int64_t>();
    const auto h = rect[3].get<int64_t>();
    constexpr int64_t kLimit = 1 << 20;
    // The far edge may equal the limit of 1048576 but not pass it: x 1048575 with width 1 is
    // accepted, with width 2 refused.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > kLimit || y + h > kLimit) {
        return where + "its rect is empty, negative or beyond any page";
    }
    entry.Rect = PixelRect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                           static_cast<int>(h)};
    // The pivot is optional; without one the entry keeps its default, the centre.
    if (item.contains("pivot")) {
        if (!IsNumberArray(item["pivot"], 2)) {
            return where + "its pivot is not two numbers";
        }
        entry.Pivot = {item["pivot"][0].get<float>(), item["pivot"][1].get<float>()};
    }
    return {};
}

}  // namespace

// The ordered JSON type writes fields in the order they are set here, so reordering these
// assignments changes the file's text.
std::string AtlasLayout::ToJson() const {
    Json index;
    index["atlas"] = Name;
    index["scale"] = Scale;
    index["pages"] = Pages;
    // Starts as an explicit array so that a layout without sprites writes [] and not null, which
    // FromJson would refuse.
    Json sprites = Json::array();
    for (const Entry& entry : Sprites) {
        Json item;
        item["key"] = entry.Key;
        item["page"] = entry.Page;
        item["rect"] = {entry.Rect.X, entry.Rect.Y, entry.Rect.Width, entry.Rect.Height};
        item["pivot"] = {entry.Pivot.x, entry.Pivot.y};
        sprites.push_back(std::move(item));
    }
    index["sprites"] = std::move(sprites);
    return index.dump(1) + "\n";
}

AtlasLayout::Parsed AtlasLayout::FromJson(std::string_view text) {
    Parsed parsed;
    // Runs on the raw text, so a refused text never reaches the parser.
    if (std::optional<std::string> tooDeep = JsonNesting::Problem(text)) {
        parsed.Error = std::move(*tooDeep);
        return parsed;
    }
    // The false turns exceptions off: malformed text gives a discarded value instead. The result
    // is const, and looking up an absent key with [] is undefined there, hence the contains test
    // before each field.
    const Json index = Json::parse(text, nullptr, false);
    if (index.is_discarded() || !index.is_object()) {
        parsed.Error = "not a JSON object";
        return parsed;
    }
    AtlasLayout& layout = parsed.Layout;
    if (!index.contains("atlas") || !index["atlas"].is_string()) {
        parsed.Error = "no atlas name";
        return parsed;
    }
    layout.Name = index["atlas"].get<std::string>();
    if (index.contains("scale")) {
        if (!index["scale"].is_number() || index["scale"].get<double>() <= 0.0) {
            parsed.Error = "the scale is not a positive number";
            return parsed;
        }
        layout.Scale = index["scale"].get<float>();
    }
    // At least one page is required, whereas an empty sprite list is accepted.
    if (!index.contains("pages") || !index["pages"].is_array() || index["pages"].empty()) {
        parsed.Error = "no pages";
        return parsed;
    }
    for (const Json& page : index["pages"]) {
        if (!page.is_string() || !IsPlainFileName(page.get_ref<const std::string&>())) {
            parsed.Error = "a page is not a plain file name";
            return parsed;
        }
        layout.Pages.push_back(page.get<std::string>());
    }
    if (!index.contains("sprites") || !index["sprites"].is_array()) {
        parsed.Error = "no sprite list";
        return parsed;
    }
    std::set<std::string, std::less<>> keys;
    for (const Json& item : index["sprites"]) {
        Entry entry;
        if (std::string error = ReadSprite(item, layout.Pages.size(), entry); !error.empty()) {
            parsed.Error = std::move(error);
            return parsed;
        }
        // insert reports false for a key already present. A repeat fails the whole index here,
        // while the atlas itself would just keep the first sprite.
        if (!keys.insert(entry.Key).second) {
            parsed.Error = "sprite " + entry.Key + " is given twice";
            return parsed;
        }
        layout.Sprites.push_back(std::move(entry));
    }
    return parsed;
}

// Pages go in first and in order, because a sprite names its page by index and is refused if that
// page does not exist yet. The images are moved from, so each page's pixels are handed on, not
// copied here.
std::unique_ptr<Atlas> AtlasLayout::MakeAtlas(std::vector<Image> pages) const {
    auto atlas = std::make_unique<Atlas>(Name);
    for (Image& page : pages) {
        atlas->AddPage(std::move(page));
    }
    for (const Entry& entry : Sprites) {
        atlas->AddSprite(entry.Key, entry.Page, entry.Rect, entry.Pivot);
    }
    return atlas;
}

}  // namespace engine
