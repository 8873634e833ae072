/*
 * Reads the command line and, unless that already yields an exit code, starts the runner with the
 * real window functions.
 */
#include "app/CommandLine.h"
#include "app/Runner.h"
#include "platform/window/OffscreenDraw.h"
#include "platform/window/WindowPlay.h"

namespace {

// Gives the pointer-only signature that the play field needs.
void PlayInWindow(Platform::Engine& engine, Platform::InputSource* pointer) {
    Platform::PlayInWindow(engine, {.pointer = pointer});
}

}  // namespace

int main(int argc, char** argv) {
    Runner::RunnerOptions options;
    if (const std::optional<int> done = Runner::ReadCommandLine(argc, argv, options)) {
        return *done;
    }
    const Runner::WindowBackEnd window{&PlayInWindow, &Platform::DrawOffscreen};
    return Runner::Run(options, &window);
}
