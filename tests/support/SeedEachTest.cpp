// Every test starts from the same random draws. Unseeded, the generator starts from the
// machine's entropy, and a test whose fight, spawn layout or particles draw from it played
// a different game each run: one could pass fifteen runs and fail the sixteenth, with
// nothing to replay. A test that wants other draws seeds the generator itself.
#include "platform/maths/Random.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t EveryTestsSeed = 1;

class SeedEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Platform::Random::Seed(EveryTestsSeed);
    }
};

// Installed before the test main runs; the listener list owns it.
const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedEachTest);
    return true;
}();

}  // namespace
