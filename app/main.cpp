#include "app/Runner.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

namespace {

// "WxH" in pixels, each side from 1 up.
std::string ParseScreen(const std::string& text, Runner::RunnerOptions& options) {
    static const std::regex pattern{R"(([1-9][0-9]{0,4})x([1-9][0-9]{0,4}))"};
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return "--screen: expected WIDTHxHEIGHT in pixels, such as 1080x1920, found \"" + text +
               "\"";
    }
    options.screenWidth = std::stoi(match[1]);
    options.screenHeight = std::stoi(match[2]);
    return {};
}

void AddOptions(CLI::App& app, Runner::RunnerOptions& options) {
    app.add_option("--scene", options.scene,
                   "Scene file to play (default: the game's own, assets/scenes/Game.json)");
    app.add_flag("--headless", options.headless, "Run without a window, as fast as possible");
    app.add_option("--frames", options.frames, "Number of frames to run (default 600)")
        ->check(CLI::Range(0, 100000000));
    app.add_option("--seed", options.seed,
                   "Seed the random generator for a reproducible run (default: a new seed)");
    app.add_option("--input", options.input,
                   "Replay scripted input from FILE (format: docs/input-script.md)");
    app.add_option("--event-log", options.eventLog,
                   "Write every channel raise as a JSON line to FILE, or - for standard output");
    app.add_option("--dump", options.dump,
                   "When the run ends, write every live scene object as JSON to FILE");
    app.add_option_function<std::string>(
           "--screen",
           [&options](const std::string& text) {
               if (const std::string error = ParseScreen(text, options); !error.empty()) {
                   throw CLI::ValidationError{error};
               }
           },
           "Screen size WIDTHxHEIGHT in pixels when headless (default 1080x1920)")
        ->type_name("WxH");
    app.add_flag("--list-components", options.listComponents,
                 "Print every component the data files can use, with its fields, and exit");
    auto* generate = app.add_option(
        "--generate-positions", options.generatePositionsIn,
        "Level authoring: sample new stored positions for the --spawner of level FILE, write "
        "them into FILE and exit");
    app.add_option("--spawner", options.spawner,
                   "Object path of the unit spawner for --generate-positions, from the file's "
                   "root, such as \"Level 1/Route/Waypoint 0/Enemies\"")
        ->needs(generate);
    generate->needs("--spawner");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyhoist: steer the helicopter, pick up your squad, clear every waypoint."};
    Runner::RunnerOptions options;
    AddOptions(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "skyhoist: %s (see --help)\n", error.what());
        return 2;
    }
    return Runner::Run(options);
}
