/*
 * Feeds the files of the fuzz corpus folder, one by one, to the input script harness and tallies
 * how many parsed and how many were refused. The harness reports a broken rule as text in the
 * outcome's fault, so an empty fault is a pass.
 */
#include "fuzz/InputScriptHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// parent_path drops the last component: an assets folder /a/assets gives /a/fuzz/corpus/input.
const fs::path CorpusFolder = fs::path{SKYHOIST_ASSETS}.parent_path() / "fuzz/corpus/input";

std::string ReadBytes(const fs::path& file) {
    std::ifstream in{file, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, {}};
}

// Every script the fuzzer kept parses or is refused with one printable line, and a
// parsed one keeps the pointer on the screen.
TEST(InputScriptCorpus, EveryInputParsesOrFailsCleanly) {
    std::vector<fs::path> inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator{CorpusFolder}) {
        inputs.push_back(entry.path());
    }
    ASSERT_FALSE(inputs.empty()) << "no inputs in " << CorpusFolder;
    // Directory iteration has no specified order; sorting makes runs go through the files alike.
    std::sort(inputs.begin(), inputs.end());

    int parsed = 0;
    int refused = 0;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        Testing::InputScriptOutcome outcome;
        ASSERT_NO_THROW(outcome = Testing::InputScriptHarness::Run(ReadBytes(input)));
        EXPECT_EQ(outcome.fault, "");
        (outcome.parsed ? parsed : refused) += 1;
    }
    EXPECT_GT(parsed, 0) << "the corpus should hold scripts that parse";
    EXPECT_GT(refused, 0) << "and scripts that are refused";
}

}  // namespace
