/*
 * Bakes folders of SVG pictures into packed PNG pages plus a JSON index, one atlas per folder. Run
 * finds the folders, has ReadManifest turn their manifests into Picture lists, then renders, packs
 * and writes one atlas at a time. RenderPicture starts the external renderer through Render and
 * reads the PNG back from a scratch file that the pictures share, so they have to be rendered one
 * after another. Failures gather as lines in one error list while the remaining pictures go on.
 * Pages are written before the index that names them, and stale pages are removed last.
 */
#include "ArtBake.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/AtlasBuilder.h"
#include "engine/JsonNesting.h"
#include "engine/PngCodec.h"
#include "foundation/persistence/SafeFile.h"

// POSIX leaves this declaration to the program; Render passes it on so that the renderer inherits
// this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::string_view kManifest = "atlas.json";
// Big enough that each atlas packs into one page; pages are trimmed to what they use.
constexpr int kPageSize = 2048;
constexpr int kPadding = 2;
// Bounds a side as the manifest gives it, before the scale is applied.
constexpr int kMaxSide = 4096;

// One accepted manifest entry. Key is unique within its manifest, File is already joined to the
// art folder, and Width and Height are the size at scale 1, from 1 to kMaxSide.
struct Picture {
    std::string Key;
    fs::path File;
    int Width = 0;
    int Height = 0;
    glm::vec2 Pivot{0.5f, 0.5f};
};

// Atlas is the folder's own name, not something read from the JSON, and it becomes the stem of the
// index file's name.
struct Manifest {
    std::string Atlas;
    std::vector<Picture> Pictures;
};

// Accepts 1 to 4096 written as an integer; 32.0 is a float to the JSON library and fails. An
// unsigned value too large for int64_t turns negative in the conversion, so the lower bound
// rejects it.
[[nodiscard]] bool IsWholeSize(const Json& value) {
    return value.is_number_integer() && value.get<int64_t>() > 0 &&
           value.get<int64_t>() <= kMaxSide;
}

// The manifest's pictures; a picture entry that is wrong adds its error and is left out.
Manifest ReadManifest(const fs::path& artFolder, const fs::path& folder,
                      std::vector<std::string>& errors) {
    // The early returns below hand back a manifest with a name but no pictures, which Run later
    // skips without writing anything for that atlas.
    Manifest manifest;
    manifest.Atlas = folder.filename().string();
    const fs::path file = folder / kManifest;
    const SafeFile::ReadResult text = SafeFile::ReadAll(file);
    // This view borrows the bytes held by text, so text has to outlive both the nesting check and
    // the parse.
    const std::string_view content(reinterpret_cast<const char*>(text.Bytes.data()),
                                   text.Bytes.size());
    // Has to come before the parse, so that a document nested too deep is turned away without
    // building its tree.
    if (const std::optional<std::string> tooDeep = engine::JsonNesting::Problem(content)) {
        errors.push_back(file.string() + ": " + *tooDeep);
        return manifest;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check reports like any other wrong manifest.
    const Json json = text.Ok() ? Json::parse(content, nullptr, false) : Json();
    if (!text.Ok() || json.is_discarded() || !json.is_object() || !json.contains("sprites") ||
        !json["sprites"].is_array()) {
        errors.push_back(file.string() + ": not a manifest (an object with a \"sprites\" list)");
        return manifest;
    }
    std::set<std::string> keys;
    std::size_t index = 0;
    for (const Json& item : json["sprites"]) {
        const std::string where = file.string() + ": sprite " + std::to_string(index++);
        // The order of these tests matters: indexing a const JSON object by a key it lacks is
        // undefined, so contains has to succeed first.
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
            item["key"].get_ref<const std::string&>().empty()) {
            errors.push_back(where + ": no key");
            continue;
        }
        Picture picture;
        picture.Key = item["key"].get<std::string>();
        const std::string named = file.string() + ": " + picture.Key;
        // The key is claimed before the rest of the entry is checked, so a second entry with the
        // same key is refused even if the first one turns out to be wrong further down.
        if (!keys.insert(picture.Key).second) {
            errors.push_back(named + ": the key is given twice");
            continue;
        }
        if (!item.contains("file") || !item["file"].is_string()) {
            errors.push_back(named + ": no file");
            continue;
        }
        // No path comes back for a name such as "../secret.svg" that leads out of the art folder.
        // Whether the file exists is left to RenderPicture.
        const std::optional<fs::path> source =
            SafeFile::JoinBelow(artFolder, item["file"].get<std::string>());
        if (!source || source->extension() != ".svg") {
            errors.push_back(named + ": the file must be an .svg below " + artFolder.string());
            continue;
        }
        picture.File = *source;
        if (!item.contains("size") || !item["size"].is_array() || item["size"].size() != 2 ||
            !IsWholeSize(item["size"][0]) || !IsWholeSize(item["size"][1])) {
            errors.push_back(named + ": the size must be two whole numbers from 1 to " +
                             std::to_string(kMaxSide));
            continue;
        }
        picture.Width = item["size"][0].get<int>();
        picture.Height = item["size"][1].get<int>();
        // Without a pivot the picture keeps the centre, 0.5 and 0.5, from Picture's defaults.
        if (item.contains("pivot")) {
            const Json& pivot = item["pivot"];
            if (!pivot.is_array() || pivot.size() != 2 || !pivot[0].is_number() ||
                !pivot[1].is_number()) {
                errors.push_back(named + ": the pivot must be two numbers");
                continue;
            }
            picture.Pivot = {pivot[0].get<float>(), pivot[1].get<float>()};
        }
        manifest.Pictures.push_back(std::move(picture));
    }
    return manifest;
}

// Runs the renderer on one picture (no shell: the paths go to it as they are). Empty on
// success; else why not.
std::string Render(const fs::path& renderer, const Picture& picture, int width, int height,
                   const fs::path& output) {
    // These strings own the text that argv points into, so the vector must not change once argv is
    // being filled.
    std::vector<std::string> args = {
        renderer.string(),      "-w", std::to_string(width), "-h",
        std::to_string(height), "-o", output.string(),       picture.File.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // The spawned program finds the end of its arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    // A renderer name without a slash is looked up in PATH. The call returns its error code
    // directly instead of setting errno, and the child shares this process's output streams, so
    // its own messages appear there.
    if (const int failed = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
        failed != 0) {
        return "could not start " + renderer.string() + ": " + std::strerror(failed);
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; EINTR therefore means wait
    // again, and other errors give up.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::string("could not wait for the renderer: ") + std::strerror(errno);
        }
    }
    // A child killed by a signal has no exit status, so WIFEXITED is tested first and such an end
    // counts as a failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the renderer refused it (see its message above)";
    }
    return {};
}

// The rendered picture, or an empty image after adding the error.
engine::Image RenderPicture(const ArtBake::Options& options, const std::string& atlas,
                            const Picture& picture, const fs::path& scratch,
                            std::vector<std::string>& errors) {
    const std::string named = atlas + " " + picture.Key + " (" + picture.File.string() + ")";
    std::error_code ec;
    // Checked here so that a missing source gets its own message instead of the renderer's general
    // refusal.
    if (!fs::is_regular_file(picture.File, ec)) {
        errors.push_back(named + ": the file is missing");
        return {};
    }
    // Rounds to the nearest pixel but keeps at least one: 20 at scale 2 gives 40, while 1 at scale
    // 0.25 rounds to 0 and is raised to 1.
    const int width = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(picture.Width) * options.Scale)));
    const int height = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(picture.Height) * options.Scale)));
    const fs::path output = scratch / "picture.png";
    // The file name is reused for the next picture, so a leftover would pass for this one if the
    // renderer ended well without writing anything.
    fs::remove(output, ec);
    if (std::string failed = Render(options.Renderer, picture, width, height, output);
        !failed.empty()) {
        errors.push_back(named + ": " + failed);
        return {};
    }
    const SafeFile::ReadResult bytes = SafeFile::ReadAll(output);
    if (!bytes.Ok()) {
        errors.push_back(named + ": the renderer wrote no picture");
        return {};
    }
    engine::PngCodec::Decoded decoded = engine::PngCodec::Decode(bytes.Bytes);
    if (!decoded.Ok()) {
        errors.push_back(named + ": the rendered picture is unreadable: " + decoded.Error);
        return {};
    }
    // A picture of another size is refused, not resized, so what gets packed has the size asked
    // for.
    if (decoded.Pixels.Width() != width || decoded.Pixels.Height() != height) {
        errors.push_back(named + ": rendered at " + std::to_string(decoded.Pixels.Width()) + "x" +
                         std::to_string(decoded.Pixels.Height()) + " instead of " +
                         std::to_string(width) + "x" + std::to_string(height));
        return {};
    }
    // A member of a local is not moved implicitly on return, so without std::move the pixels would
    // be copied.
    return std::move(decoded.Pixels);
}

bool Write(const fs::path& file, std::span<const uint8_t> bytes, std::vector<std::string>& errors) {
    const SafeFile::WriteResult written = SafeFile::TryWriteAtomic(file, bytes, {});
    if (!written.Ok()) {
        errors.push_back("could not write " + written.Subject.string() + ": " + written.Reason);
    }
    return written.Ok();
}

// Pages "<atlas>-N.png" in the folder that `keep` does not name.
void RemoveStalePages(const fs::path& folder, const std::string& atlas,
                      const std::vector<std::string>& keep) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // For "Board" this matches "Board-7.png" but not "Board.json" or "Other-7.png"; a matching
        // name goes unless keep lists it.
        const bool page = name.starts_with(atlas + "-") && name.ends_with(".png");
        if (page && std::find(keep.begin(), keep.end(), name) == keep.end()) {
            fs::remove(entry.path(), ec);
        }
    }
}

}  // namespace

ArtBake::Result ArtBake::Run(const Options& options) {
    Result result;
    std::error_code ec;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(options.ArtFolder, ec)) {
        if (entry.is_directory() && fs::is_regular_file(entry.path() / kManifest)) {
            folders.push_back(entry.path());
        }
    }
    // A folder that cannot be opened sets ec and yields an end iterator, so the loop is skipped
    // and the reason is reported here.
    if (ec) {
        result.Errors.push_back("could not read " + options.ArtFolder.string() + ": " +
                                ec.message());
        return result;
    }
    if (folders.empty()) {
        result.Errors.push_back(options.ArtFolder.string() + " holds no atlas folder (one with " +
                                std::string(kManifest) + ")");
        return result;
    }
    // Directory order is unspecified; sorting keeps the order of errors, progress and written
    // files the same from run to run.
    std::sort(folders.begin(), folders.end());
    std::vector<Manifest> manifests;
    std::size_t total = 0;
    // The manifests are all read before the first render, because the progress total has to be
    // known by then. It counts accepted entries only.
    for (const fs::path& folder : folders) {
        manifests.push_back(ReadManifest(options.ArtFolder, folder, result.Errors));
        total += manifests.back().Pictures.size();
    }

    // The process id keeps bakes running at the same time from overwriting each other's scratch
    // picture.
    const fs::path scratch =
        fs::temp_directory_path() / ("slimewell-bake-" + std::to_string(::getpid()));
    fs::create_directories(scratch, ec);
    fs::create_directories(options.OutputFolder, ec);
    std::size_t done = 0;
    for (const Manifest& manifest : manifests) {
        engine::AtlasBuilder builder(kPageSize, kPadding);
        for (const Picture& picture : manifest.Pictures) {
            engine::Image pixels =
                RenderPicture(options, manifest.Atlas, picture, scratch, result.Errors);
            // An empty image means the error is already recorded. The picture still counts as done
            // below, so progress reaches the total.
            if (!pixels.Empty()) {
                builder.Add(picture.Key, std::move(pixels), picture.Pivot);
            }
            ++done;
            if (options.Progress) {
                options.Progress(done, total, manifest.Atlas + " " + picture.Key);
            }
        }
        // With nothing to pack, files from an earlier bake of this atlas stay as they are.
        if (builder.Count() == 0) {
            continue;
        }
        engine::AtlasBuilder::Packed packed = builder.Pack(manifest.Atlas);
        // Has to be set before ToJson, or the index would not carry this bake's scale.
        packed.Layout.Scale = options.Scale;
        bool written = true;
        for (std::size_t page = 0; page < packed.Pages.size(); ++page) {
            const std::vector<uint8_t> png = engine::PngCodec::Encode(packed.Pages[page]);
            // Write stands left of the && so that later pages are still tried, and their failures
            // reported, after one has failed.
            written = Write(options.OutputFolder / packed.Layout.Pages[page], png, result.Errors) &&
                      written;
        }
        const std::string index = packed.Layout.ToJson();
        const fs::path indexFile = options.OutputFolder / (manifest.Atlas + ".json");
        // The index is replaced only once its pages are all written. Old pages go after that,
        // since until then the previous index may still name them.
        if (written &&
            Write(indexFile,
                  std::span(reinterpret_cast<const uint8_t*>(index.data()), index.size()),
                  result.Errors)) {
            result.Written.push_back(indexFile);
            RemoveStalePages(options.OutputFolder, manifest.Atlas, packed.Layout.Pages);
        }
    }
    fs::remove_all(scratch, ec);
    return result;
}
