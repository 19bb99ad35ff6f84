#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How deep the arrays and objects of JSON text nest, measured on the text before any document
// is built. The JSON library recurses (and copies members recursively) once a level, so a file
// of nothing but a few hundred kilobytes of "[" would run the stack out while it is read. Every
// reader of JSON from a file or another process asks here first and refuses what is too deep.
class JsonNesting {
public:
    // Far deeper than anything the game or its tools write (a level nests five deep).
    static constexpr std::size_t MaxDepth = 64;

    // None when no array or object in `text` lies deeper than `maxDepth` (a bare value is depth
    // 0, "[1]" is 1); else the reason, "nested deeper than 64 levels". Brackets inside strings do
    // not count. Text that is not JSON is measured the same way up to its end, so a reader checks
    // first and leaves every other fault for the parser to name.
    [[nodiscard]] static std::optional<std::string> Problem(std::string_view text,
                                                            std::size_t maxDepth = MaxDepth);
};

}  // namespace engine
