#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

struct Options {
    bool headless = false;
    int frames = 600;
    std::optional<std::uint32_t> seed;
};

// Runs the frame loop at a steady simulated 60 frames per second.
int RunHeadless(const Options& options) {
    if (options.seed) {
        Platform::Random::Seed(*options.seed);
    }
    Platform::Engine engine;
    engine.ReplaceScene("Game");
    constexpr float frameSeconds = 1.0f / 60.0f;
    for (int frame = 0; frame < options.frames; ++frame) {
        engine.RunFrame(frameSeconds);
    }
    std::printf("skyhoist: ran %d frames, %.2f s of game time\n", options.frames,
                engine.Clock().Time());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyhoist: steer the helicopter, pick up your squad, clear every waypoint."};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window, as fast as possible");
    app.add_option("--frames", options.frames, "Number of frames to run (default 600)")
        ->check(CLI::Range(0, 100000000));
    app.add_option("--seed", options.seed,
                   "Seed the random generator for a reproducible run (default: a new seed)");
    CLI11_PARSE(app, argc, argv);

    if (!options.headless) {
        std::fprintf(stderr, "skyhoist: this build has no window yet; run it with --headless\n");
        return 2;
    }
    return RunHeadless(options);
}
