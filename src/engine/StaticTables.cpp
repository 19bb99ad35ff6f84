#include "engine/StaticTables.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<StaticResetFn>& Resets() {
    static std::vector<StaticResetFn> resets;
    return resets;
}
}  // namespace

void RegisterStaticReset(StaticResetFn reset) {
    auto& resets = Resets();
    if (std::find(resets.begin(), resets.end(), reset) == resets.end()) {
        resets.push_back(reset);
    }
}

void ResetStaticTables() {
    // A reset may register another table's reset; walk by index.
    auto& resets = Resets();
    for (std::size_t i = 0; i < resets.size(); ++i) {
        resets[i]();
    }
}

}  // namespace engine
