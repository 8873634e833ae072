/*
 * Checks that a live DebugLog::Capture collects written lines in order and keeps them off stderr.
 * Captures nest, with the innermost taking the lines, and printing resumes when the last one is
 * destroyed.
 */
#include "platform/diagnostics/DebugLog.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Platform::DebugLog;
using ::testing::ElementsAre;

TEST(DebugLogCapture, CollectsLinesInOrderInsteadOfPrinting) {
    ::testing::internal::CaptureStderr();
    std::vector<std::string> lines;
    {
        DebugLog::Capture capture;
        DebugLog::Write("rope ladder lowered");
        DebugLog::Write("");
        DebugLog::Write(std::string{"soldier 3 boarded"});
        // Copied out because the capture ends with this scope, before stderr is examined.
        lines = capture.Lines();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_THAT(lines, ElementsAre("rope ladder lowered", "", "soldier 3 boarded"));
}

TEST(DebugLogCapture, InnerCaptureTakesTheLinesWhileItLives) {
    DebugLog::Capture outer;
    DebugLog::Write("before");
    {
        DebugLog::Capture inner;
        DebugLog::Write("during");
        EXPECT_THAT(inner.Lines(), ElementsAre("during"));
    }
    DebugLog::Write("after");
    EXPECT_THAT(outer.Lines(), ElementsAre("before", "after"));
}

TEST(DebugLogCapture, PrintsAgainOnceTheLastCaptureEnds) {
    {
        DebugLog::Capture capture;
        DebugLog::Write("captured");
    }
    ::testing::internal::CaptureStderr();
    // The stderr capture starts after the log capture has ended, so only this line appears, with
    // the newline that printing adds.
    DebugLog::Write("helicopter down");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "helicopter down\n");
}

}  // namespace
