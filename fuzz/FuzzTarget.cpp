// One libFuzzer target: built once per reader, SLIMEWELL_FUZZ_TARGET naming which.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ReaderTargets.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Refusals log a line each, thousands a second: the log would drown libFuzzer's own report.
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ReaderTarget& target = ReaderTargets::Named(SLIMEWELL_FUZZ_TARGET);
    const std::string broken = target.Read({data, size});
    if (!broken.empty()) {
        // A broken promise is a finding like a crash: libFuzzer keeps the input that caused it.
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(target.Name.size()), target.Name.data(),
                     broken.c_str());
        std::abort();
    }
    return 0;
}
