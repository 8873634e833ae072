// libFuzzer target for the scene and template loader: scripts/fuzz.sh builds and runs it.

#include "fuzz/LoaderHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Testing::LoaderHarness harness;
    harness.Run({reinterpret_cast<const char*>(data), size});
    return 0;
}
