#include "fuzz/LoaderHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

const fs::path Assets{SKYHOIST_ASSETS};
const fs::path CorpusFolder = Assets.parent_path() / "fuzz/corpus/loader";

std::string ReadBytes(const fs::path& file) {
    std::ifstream in{file, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, {}};
}

std::vector<fs::path> CorpusInputs() {
    std::vector<fs::path> inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator{CorpusFolder}) {
        inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

bool StartsWith(const fs::path& file, std::string_view prefix) {
    return file.filename().string().starts_with(prefix);
}

// Every input the fuzzer kept loads or fails with a one-line DataError, and a loaded one
// runs and draws nothing the window must not be handed.
TEST(LoaderCorpus, EveryInputLoadsOrFailsCleanly) {
    const std::vector<fs::path> inputs = CorpusInputs();
    ASSERT_FALSE(inputs.empty()) << "no inputs in " << CorpusFolder;

    Testing::LoaderHarness harness{Assets};
    int loaded = 0;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        Testing::LoaderOutcome outcome;
        EXPECT_NO_THROW(outcome = harness.Run(ReadBytes(input)));
        EXPECT_EQ(outcome.fault, "");
        loaded += outcome.loaded ? 1 : 0;
    }
    EXPECT_GT(loaded, 0) << "the corpus should hold data that loads, not only bad data";
}

// A hand-written seed stands for one area of the data; one that stops loading when the
// format moves on would quietly leave its area unfuzzed. Seeds of bad data stay refused.
TEST(LoaderCorpus, HandWrittenSeedsLoadUnlessWrittenToBeRefused) {
    Testing::LoaderHarness harness{Assets};
    for (const fs::path& input : CorpusInputs()) {
        if (!StartsWith(input, "seed-") || StartsWith(input, "seed-regress-")) {
            continue;  // a regression input may go either way
        }
        SCOPED_TRACE(input.filename().string());
        const Testing::LoaderOutcome outcome = harness.Run(ReadBytes(input));
        if (StartsWith(input, "seed-bad-")) {
            EXPECT_FALSE(outcome.loaded);
        } else {
            EXPECT_TRUE(outcome.loaded) << outcome.refusal;
        }
    }
}

}  // namespace
