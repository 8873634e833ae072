// libFuzzer target for the input script parser: scripts/fuzz.sh input builds and runs it.

#include "fuzz/InputScriptHarness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Testing::InputScriptOutcome outcome =
        Testing::InputScriptHarness::Run({reinterpret_cast<const char*>(data), size});
    if (!outcome.fault.empty()) {
        std::fprintf(stderr, "fuzz_input_script: %s\n", outcome.fault.c_str());
        std::abort();
    }
    return 0;
}
