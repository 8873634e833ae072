#include "fuzz/LoaderHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

const fs::path CorpusFolder = fs::path{SKYHOIST_ASSETS}.parent_path() / "fuzz/corpus/loader";

std::string ReadBytes(const fs::path& file) {
    std::ifstream in{file, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, {}};
}

// Every input the fuzzer kept loads or fails with a DataError, and a loaded one runs.
TEST(LoaderCorpus, EveryInputLoadsOrFailsCleanly) {
    std::vector<fs::path> inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator{CorpusFolder}) {
        inputs.push_back(entry.path());
    }
    ASSERT_FALSE(inputs.empty()) << "no inputs in " << CorpusFolder;
    std::sort(inputs.begin(), inputs.end());

    Testing::LoaderHarness harness;
    int loaded = 0;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        EXPECT_NO_THROW(loaded += harness.Run(ReadBytes(input)) ? 1 : 0);
    }
    EXPECT_GT(loaded, 0) << "the corpus should hold data that loads, not only bad data";
}

}  // namespace
