#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Turns the art's SVG sources into atlas pages the game loads.
//
// The sources: one folder per atlas under the art folder ("data/art/SourceUI/"), each with a
// manifest "atlas.json":
//   {"sprites": [{"key": "Coin", "file": "SourceUI/icons/Coin.svg", "size": [96, 96],
//                 "pivot": [0.5, 0.5]}, ...]}
// `file` is an SVG below the art folder (an atlas may use another's pictures), `size` the
// picture's size in pixels at scale 1, `pivot` (optional, the centre by default) a fraction of
// the picture from its bottom left.
//
// The bake renders every picture with the SVG renderer at its size times the scale, packs each
// atlas into pages and writes, in the output folder, "<atlas>.json" (the index) and
// "<atlas>-0.png", "-1.png", ... (the pages). Every file is replaced atomically; pages of an
// earlier bake that the new index no longer names are removed.
struct ArtBake {
    struct Options {
        std::filesystem::path ArtFolder;
        std::filesystem::path OutputFolder;
        // The program that turns an SVG into a PNG, called as
        // `<renderer> -w W -h H -o OUT.png IN.svg`.
        std::filesystem::path Renderer = "rsvg-convert";
        float Scale = 1.0f;
        // Called after each picture: (pictures done, pictures in all, "SourceUI Coin").
        std::function<void(std::size_t, std::size_t, const std::string&)> Progress;
    };

    struct Result {
        // Index files written.
        std::vector<std::filesystem::path> Written;
        // One line per picture or file that failed, naming it; the rest are still baked.
        std::vector<std::string> Errors;
        [[nodiscard]] bool Ok() const { return Errors.empty(); }
    };

    [[nodiscard]] static Result Run(const Options& options);
};
