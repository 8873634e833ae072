// libFuzzer target for the scene and template loader: scripts/fuzz.sh builds and runs it.

#include "fuzz/LoaderHarness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Testing::LoaderHarness harness{SKYHOIST_ASSETS_DIR};
    const Testing::LoaderOutcome outcome = harness.Run({reinterpret_cast<const char*>(data), size});
    if (!outcome.fault.empty()) {
        std::fprintf(stderr, "fuzz_loader: %s\n", outcome.fault.c_str());
        std::abort();
    }
    return 0;
}
