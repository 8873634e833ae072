/*
 * Turns the command line into RunnerOptions with CLI11, or into an exit code. Each Add function
 * registers options bound by reference to the caller's struct, so nothing is stored until
 * ReadCommandLine calls parse, which runs the checks and writes the values. A check refuses a
 * value by returning its message and a callback by throwing CLI::ValidationError; both end in the
 * one catch that prints a line and returns BadCommandLine. The groups are added in a fixed order,
 * because needs() and excludes() look up options named by text as they are registered.
 */
#include "app/CommandLine.h"

#include "app/PrintableText.h"
#include "app/Runner.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <functional>
#include <regex>

namespace Runner {
namespace {

// "WxH" in pixels, each side from 1 up.
std::string ParseScreen(const std::string& text, RunnerOptions& options) {
    // A side starts with 1 to 9 and has at most five digits, so zero and leading zeros are refused
    // and the largest side, 99999, fits the int that std::stoi returns. The pattern is static, so
    // it is compiled once.
    static const std::regex pattern{R"(([1-9][0-9]{0,4})x([1-9][0-9]{0,4}))"};
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return "--screen: expected WIDTHxHEIGHT in pixels, such as 1080x1920, found \"" +
               Excerpt(text) + "\"";
    }
    options.screenWidth = std::stoi(match[1]);
    options.screenHeight = std::stoi(match[2]);
    return {};
}

// Whole numbers are plain decimal, so "010" is ten and "0x10" is no number.
std::int64_t ParseWholeNumber(const std::string& option, const std::string& text,
                              std::int64_t lowest, std::int64_t highest) {
    const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    std::int64_t value = 0;
    // from_chars reads decimal only and skips no spaces. For "0x10" it reads the 0 and stops at
    // the x, short of the text's end, which the next test refuses.
    const auto [end, error] =
        std::from_chars(text.data() + digits, text.data() + text.size(), value);
    // An empty text or a lone minus sign has no digits to read. Overflow is let through here, so
    // that it gets the range message below.
    if (text.size() == digits || end != text.data() + text.size() ||
        error == std::errc::invalid_argument) {
        throw CLI::ValidationError{option + ": \"" + Excerpt(text) +
                                   "\" is not a number; expected decimal digits from " + range};
    }
    if (digits == 1) {
        value = -value;
    }
    // On overflow from_chars leaves value at 0, which lies inside a range such as that of --seed,
    // so the error has to be tested as well as the bounds. 99999999999999999999 is refused this
    // way.
    if (error == std::errc::result_out_of_range || value < lowest || value > highest) {
        throw CLI::ValidationError{option + ": " + Excerpt(text) + " is out of range; expected " +
                                   range};
    }
    return value;
}

// Takes the option as text so that ParseWholeNumber, not CLI11's own conversion, decides what a
// number is. The callback runs during parse, after this function has returned, so it captures its
// arguments by copy. It calls store only with a value from lowest to highest.
void AddWholeNumber(CLI::App& app, const std::string& option, std::int64_t lowest,
                    std::int64_t highest, std::function<void(std::int64_t)> store,
                    const std::string& description) {
    app.add_option_function<std::string>(
           option,
           [=](const std::string& text) { store(ParseWholeNumber(option, text, lowest, highest)); },
           description)
        ->type_name("INT");
}

// A name is given; an empty one would quietly mean "none".
std::string NotEmpty(const std::string& text) {
    // To CLI11 an empty string from a check means the value is accepted; other text is the error
    // to report.
    return text.empty() ? "expected a name, found an empty one" : std::string{};
}

// A file to read or write names no folder. A missing file to read is reported
// by whoever opens it.
CLI::Validator NotAFolder() {
    return {[](std::string& text) {
                if (std::string error = NotEmpty(text); !error.empty()) {
                    return error;
                }
                // With an error code is_directory does not throw; a path that is missing or cannot
                // be looked at counts as no folder and passes.
                std::error_code unknown;
                return std::filesystem::is_directory(text, unknown)
                           ? "expected a file, found the folder \"" + Excerpt(text) + "\""
                           : std::string{};
            },
            ""};
}

void AddFileOptions(CLI::App& app, RunnerOptions& options) {
    app.add_option("--scene", options.scene,
                   "Scene file to play (default: the game's own, assets/scenes/Game.json)")
        ->check(NotAFolder())
        ->type_name("FILE");
    app.add_option("--level", options.level,
                   "Play only the level FILE, in place of the scene's level list (for level "
                   "design and tests)")
        ->check(NotAFolder())
        ->type_name("FILE");
    app.add_option("--input", options.input,
                   "Replay scripted input from FILE in a headless or screenshot run (format: "
                   "docs/input-script.md); a window takes the mouse and touch")
        ->check(NotAFolder())
        ->type_name("FILE");
    app.add_option("--event-log", options.eventLog,
                   "Write every channel raise as a JSON line to FILE, or - for standard output")
        ->check(CLI::Validator{
            [](std::string& text) { return text == "-" ? std::string{} : NotAFolder()(text); }, ""})
        ->type_name("FILE");
    app.add_option("--dump", options.dump,
                   "When the run ends, write every live scene object as JSON to FILE")
        ->check(NotAFolder())
        ->type_name("FILE");
    app.add_option("--screenshot", options.screenshot,
                   "Run --frames frames headless, then draw the last one offscreen (no display "
                   "needed) and write it to FILE as a PNG of the --screen size")
        ->check(NotAFolder())
        ->type_name("FILE");
    app.add_flag("--overlay", options.frameOverlay,
                 "Draw the frame-time overlay over the --screenshot, with the headless frames' "
                 "own times (in a window, key F shows and hides it)")
        ->needs("--screenshot");
    app.add_flag("--debug-shapes", options.debugShapes,
                 "Show the level designers' shapes from the first frame: the helicopter's "
                 "limits and the spawners' stored positions (in a window, key O shows and "
                 "hides them)");
}

void AddLevelAuthoring(CLI::App& app, RunnerOptions& options) {
    auto* generate =
        app.add_option("--generate-positions", options.generatePositionsIn,
                       "Level authoring: sample new stored positions for the --spawner of "
                       "level FILE, write them into FILE and exit")
            ->check(NotAFolder())
            ->type_name("FILE");
    app.add_option("--spawner", options.spawner,
                   "Object path of the unit spawner for --generate-positions, from the file's "
                   "root, such as \"Level 1/Route/Waypoint 0/Enemies\"")
        ->check(CLI::Validator{NotEmpty, ""})
        ->needs(generate);
    // The other half of the pair, added last because --spawner has to exist before needs() can
    // find it by name. Either option without the other is refused.
    generate->needs("--spawner");
}

// Expects AddFileOptions to have run, as excludes() looks --input up by name. The pilot and a
// script would both move the pointer, so the two are refused together.
void AddAutoplay(CLI::App& app, RunnerOptions& options) {
    auto* autoplay =
        app.add_flag("--autoplay", options.autoplay,
                     "Let the pilot play: it presses the buttons and drags the pointer as a "
                     "player would, headless or in a window (an attract screen)")
            ->excludes("--input");
    app.add_option("--pilot", options.pilot,
                   "How the pilot plays: winning (the default); careless, which takes one "
                   "soldier at a time over the enemies and loses what a lone soldier cannot "
                   "win; or mixed, careless in every third level, for soaks through retries")
        ->check(CLI::IsMember({"winning", "careless", "mixed"}))
        ->needs(autoplay);
    // The range starts at 1, so ReadCommandLine can take a count above zero as a sign that
    // --levels was given.
    AddWholeNumber(
        app, "--levels", 1, MaxLevels,
        [&options](std::int64_t levels) { options.levels = static_cast<int>(levels); },
        "Stop once this many levels have been won or lost; --frames then defaults to no "
        "limit, and a level that lasts past --max-level-frames stops the run (exit 4)");
    AddWholeNumber(
        app, "--max-level-frames", 1, MaxFrames,
        [&options](std::int64_t frames) { options.maxLevelFrames = static_cast<int>(frames); },
        "With --levels, the frames a level may last before the run counts it as stalled "
        "(default 36000, ten minutes of play)");
    app.add_option("--level-report", options.levelReport,
                   "Write one JSON line to FILE for each level that ends: its name, result, "
                   "frames, game and real seconds and the peak memory so far")
        ->check(NotAFolder())
        ->type_name("FILE");
}

void AddOptions(CLI::App& app, RunnerOptions& options) {
    app.add_flag("--headless", options.headless,
                 "Run --frames frames without a window, as fast as possible (default: play "
                 "in a window until it is closed)");
    AddWholeNumber(
        app, "--frames", 0, MaxFrames,
        [&options](std::int64_t frames) { options.frames = static_cast<int>(frames); },
        "Number of frames to run (default 600)");
    // The range is that of a 32-bit unsigned number, 0 to 4294967295, so the cast in the callback
    // loses nothing.
    AddWholeNumber(
        app, "--seed", 0, std::numeric_limits<std::uint32_t>::max(),
        [&options](std::int64_t seed) { options.seed = static_cast<std::uint32_t>(seed); },
        "Seed the random generator for a reproducible run (default: a new seed)");
    AddFileOptions(app, options);
    app.add_option_function<std::string>(
           "--screen",
           [&options](const std::string& text) {
               if (const std::string error = ParseScreen(text, options); !error.empty()) {
                   throw CLI::ValidationError{error};
               }
           },
           "Screen size WIDTHxHEIGHT in pixels when headless, and the screenshot's size "
           "(default 1080x1920)")
        ->type_name("WxH");
    app.add_flag("--list-components", options.listComponents,
                 "Print every component the data files can use, with its fields, and exit");
    AddLevelAuthoring(app, options);
    AddAutoplay(app, options);
}

// CLI11 quotes what it was given; a huge argument should not fill the screen.
constexpr std::size_t MaxErrorLength = 400;

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, RunnerOptions& options) {
    CLI::App app{"Skyhoist: steer the helicopter, pick up your squad, clear every waypoint."};
    AddOptions(app, options);
    try {
        app.parse(argc, argv);
        // Has to follow parse, which sets both. With --levels 3 alone the level count is meant to
        // end the run, so the frame limit is raised to MaxFrames; with --levels 3 --frames 500 the
        // 500 stays.
        if (options.levels > 0 && app.count("--frames") == 0) {
            options.frames = MaxFrames;
        }
    } catch (const CLI::CallForHelp& help) {
        // CallForHelp is itself a ParseError, so it has to be caught first. exit() prints the help
        // text and returns 0.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "skyhoist: %s (see --help)\n",
                     Excerpt(error.what(), MaxErrorLength).c_str());
        // app.exit() would return CLI11's own code for the kind of error; here each refusal gives
        // the same one.
        return ExitCode::BadCommandLine;
    }
    return std::nullopt;
}

}  // namespace Runner
