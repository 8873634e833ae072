/*
 * Checks that a camera impulse fired while an event log is alive becomes one JSON line with its
 * frame, channel, source path and strength. The temporary file outlives the log, so it can be read
 * back after the log is destroyed.
 */
#include "app/EventLog.h"
#include "platform/view/CameraImpulseSource.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {

class EventLogTest : public Testing::SceneTest {};

// What the log holds, line by line.
std::string Contents(std::FILE* file) {
    std::fflush(file);
    // A stream that was written to must be repositioned or flushed before it is read.
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    return text;
}

TEST_F(EventLogTest, ACameraImpulseIsOneLineWithItsSourceAndStrength) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::tmpfile(), &std::fclose};
    ASSERT_TRUE(file);
    Platform::SceneObject& building = scene.CreateObject("Building");
    auto& source = scene.CreateObject("Cell", &building.GetTransform())
                       .AddComponent<Platform::CameraImpulseSource>();
    {
        Runner::EventLog log{file.get(), engine.Clock()};
        RunFrames(2);
        source.FireWithForce(2.0f);
    }
    source.Fire();  // the log is gone: nothing more is written

    // parse rejects text after the first value, so a second line from the late Fire would fail
    // here.
    const nlohmann::json line = nlohmann::json::parse(Contents(file.get()));
    EXPECT_EQ(line["frame"], 2);
    EXPECT_EQ(line["channel"], "cameraImpulse");
    EXPECT_EQ(line["payload"]["source"], "Building/Cell");
    EXPECT_EQ(line["payload"]["strength"], 2.0);
}

}  // namespace
