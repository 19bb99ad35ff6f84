#include "engine/JsonNesting.h"

namespace engine {

std::optional<std::string> JsonNesting::Problem(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The parser ends a string at the first quote no backslash escapes, as here; an escape
            // it does not know stops it there, so nothing after can nest any deeper for it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) {
                    return "nested deeper than " + std::to_string(maxDepth) + " levels";
                }
                break;
            case ']':
            case '}':
                // A closer with nothing open is a fault the parser stops at; up to the first
                // fault the depth here is the parser's own.
                if (depth > 0) {
                    --depth;
                }
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace engine
