/*
 * Keeps docs/level-format.md in step with the program. One test runs the skyhoist binary, reads
 * its component list through a pipe and compares it with the text between two markers in the
 * document, or rewrites that text when SKYHOIST_UPDATE_DOCS is set. Another copies the document's
 * example files into a temporary assets folder and loads them. The last checks the tables of
 * WriteComponentReference against the test components. The binary has to be built before the first
 * test can pass.
 */
#include "platform/data/ComponentReference.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/fields/ComponentType.h"
#include "tests/platform/data/LoaderTestSupport.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// SKYHOIST_ASSETS must not end in a slash, or parent_path() would only strip the slash and stay
// inside the assets folder.
const fs::path LevelFormatDoc = fs::path{SKYHOIST_ASSETS}.parent_path() / "docs/level-format.md";
// Includes its line break, so the position after it is the start of the next line.
constexpr std::string_view BeginMarker = "<!-- components:begin -->\n";
constexpr std::string_view EndMarker = "<!-- components:end -->";

// An unreadable document is recorded as a failure and comes back empty; the callers then stop at
// their own asserts.
std::string ReadDoc() {
    std::ifstream in{LevelFormatDoc};
    EXPECT_TRUE(in) << "cannot read " << LevelFormatDoc;
    return {std::istreambuf_iterator<char>{in}, {}};
}

// The environment wins over the path compiled in; with neither, the shell looks up the bare name
// in PATH.
std::string RunnerBinary() {
    if (const char* fromEnvironment = std::getenv("SKYHOIST_BINARY")) {
        return fromEnvironment;
    }
#ifdef SKYHOIST_BINARY
    return SKYHOIST_BINARY;
#else
    return "skyhoist";
#endif
}

// What `skyhoist --list-components` prints: the reference of the game's own components,
// without the doubles this test binary registers.
std::string RunnerComponentList() {
    // The quotes keep a path with spaces together in the shell.
    const std::string command = "'" + RunnerBinary() + "' --list-components";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string output;
    char buffer[4096];
    // Reads until nothing is left, in pieces of up to 4096 bytes. Closing the pipe sooner could
    // kill the child while it still writes, which would show up as a failed run.
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, read);
    }
    // A wait status, not an exit code: WIFEXITED rules out death by a signal before the code
    // itself is compared with 0.
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << command << " failed; it should print WriteComponentReference's output and exit 0";
    return output;
}

// Trims line breaks only, not spaces. The result points into the caller's text and is valid no
// longer than that text.
std::string_view WithoutOuterBlankLines(std::string_view text) {
    while (text.starts_with('\n')) {
        text.remove_prefix(1);
    }
    while (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return text;
}

TEST(LevelFormat, DocumentListsTheGamesComponentsAsTheRunnerDoes) {
    std::string doc = ReadDoc();
    const auto begin = doc.find(BeginMarker);
    const auto end = doc.find(EndMarker);
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos && begin < end)
        << LevelFormatDoc << " lost its component list markers";
    const auto from = begin + BeginMarker.size();
    const std::string listed = RunnerComponentList();

    if (std::getenv("SKYHOIST_UPDATE_DOCS")) {
        // `from` and `end` were found in this same string, so they still fit. The added breaks
        // leave one blank line after the begin marker and one before the end marker.
        doc.replace(from, end - from, "\n" + std::string{WithoutOuterBlankLines(listed)} + "\n\n");
        std::ofstream{LevelFormatDoc} << doc;
        // Reported as skipped, since a run that rewrites the list has compared nothing.
        GTEST_SKIP() << "rewrote the component list in " << LevelFormatDoc;
    }
    EXPECT_EQ(WithoutOuterBlankLines(std::string_view{doc}.substr(from, end - from)),
              WithoutOuterBlankLines(listed))
        << "The component list in docs/level-format.md is out of date. Regenerate it with\n"
           "  SKYHOIST_UPDATE_DOCS=1 build/skyhoist_tests --gtest_filter='LevelFormat.*'\n"
           "or paste the output of `build/skyhoist --list-components` between the markers.";
}

// The example's files are its JSON blocks, each after a line naming it: `assets/<file>`.
TEST(LevelFormat, ExampleLoadsWithTheGamesComponents) {
    const std::string doc = ReadDoc();
    Testing::TempAssets assets;
    int files = 0;
    for (auto block = doc.find("\n```json\n"); block != std::string::npos;
         block = doc.find("\n```json\n", block + 1)) {
        // The nearest caption above the block. Both it and the block's opening are 9 characters
        // long counting line breaks, hence the offsets of 9; the 2 steps over the line break and
        // the opening backtick.
        const auto caption = doc.rfind("\n`assets/", block);
        const auto captionEnd = doc.find('`', caption + 2);
        const auto body = block + 9;
        const auto bodyEnd = doc.find("```", body);
        // The first blank line after the caption must be the one right before the block, so a
        // caption further up doesn't claim it. Without a caption the offsets above mean nothing,
        // and are dropped here unused.
        if (caption == std::string::npos || doc.find("\n\n", caption + 1) + 1 != block) {
            continue;  // a block that is not a file of the example
        }
        assets.Write(doc.substr(caption + 9, captionEnd - caption - 9),
                     doc.substr(body, bodyEnd - body));
        ++files;
    }
    ASSERT_EQ(files, 3) << "the example's files were not found in " << LevelFormatDoc;
    try {
        Platform::TemplateLibrary library{assets.Root()};
        library.Load("levels/Level1.json");
    } catch (const Platform::DataError& error) {
        ADD_FAILURE() << "the example in docs/level-format.md no longer loads: " << error.what();
    }
}

// Dereferences the result of Find, so the name must be registered.
const Platform::ComponentType& TypeOf(std::string_view name) {
    return *Platform::ComponentRegistry::Instance().Find(name);
}

TEST(LevelFormat, ReferenceShowsEachFieldsTypeDefaultRangeAndNeed) {
    // Passed in this order and expected in this order, whereas the call without a list, below,
    // sorts by name.
    const Platform::ComponentType* types[] = {&TypeOf("TestTether"), &TypeOf("TestProbe")};
    std::ostringstream out;
    Platform::WriteComponentReference(out, types);
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("### TestTether\n\n"
                                "| Field | Type | Default | Editor range | Required |\n"
                                "|---|---|---|---|---|\n"
                                "| `anchor` | component TestBeacon | `null` |  | yes |\n"
                                "| `slack` | float | `0.5` | 0 to 1 |  |\n"
                                "\n### TestProbe\n"));
    EXPECT_THAT(text, HasSubstr("| `count` | int | `3` | 0 to 100 |  |\n"));
    EXPECT_THAT(text, HasSubstr("| `label` | string | `\"probe\"` |  |  |\n"));
    EXPECT_THAT(text, HasSubstr("| `size` | Vec2 | `[1, 2]` | x ≤ y |  |\n"));
    EXPECT_THAT(text, HasSubstr("| `spawn` | template | `null` |  |  |\n"));
    EXPECT_THAT(text, HasSubstr("| `weights` | list of float | `[]` | 0 to 1 |  |\n"));

    std::ostringstream all;
    Platform::WriteComponentReference(all);
    EXPECT_LT(all.str().find("### TestBeacon\n"), all.str().find("### TestTether\n"))
        << "sorted by name";
}

}  // namespace
