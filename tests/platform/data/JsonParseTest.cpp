// The data files' JSON reader: it must build exactly the document the text says, and
// refuse a text past its limits while reading it, before memory grows with it.
#include "platform/data/JsonText.h"
#include "platform/data/TemplateLibrary.h"
#include "tests/support/RunSkyhoist.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Platform::DataError;
using Platform::ParseJson;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Turns both outcomes into text, so one table can expect a refusal or "(accepted)". Exceptions
// other than DataError pass through and fail the test.
std::string MessageOf(const std::string& text) {
    try {
        ParseJson(text, "level.json");
    } catch (const DataError& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(JsonParse, BuildsTheSameDocumentAsAPlainParseOfEveryShippedFile) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SKYHOIST_ASSETS)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(ParseJson(text, entry.path().string()), nlohmann::json::parse(text));
        ++files;
    }
    // Without this, a wrong or empty folder would compare nothing and still pass.
    EXPECT_GT(files, 5);
}

TEST(JsonParse, KeepsEveryKindOfValueInPlace) {
    // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit number, which a detour through
    // double would round. "f" comes after the deep nesting to show that closing the lists and
    // objects leads back to the right parent.
    const std::string text = R"({"a": [1, -2, 3.5, true, null, "x", [], {}],
        "b": {"c": [[1, [2]], {"d": {"e": 18446744073709551615}}]}, "f": []})";
    EXPECT_EQ(ParseJson(text, "t.json"), nlohmann::json::parse(text));
}

struct Refusal {
    const char* name;
    std::string text;
    std::string message;
};

TEST(JsonParse, RefusesHostileTextWithOneLineNamingTheFile) {
    // The brackets are never closed, so a reader that ran to the end would report a syntax error
    // instead of the depth.
    const std::string deep(1001, '[');
    const Refusal cases[] = {
        {"key twice, nested", R"({"a": {"b": 1, "b": 2}})",
         R"(level.json: invalid JSON: key "b" appears twice in one object)"},
        {"same key in sibling objects is fine", R"([{"b": 1}, {"b": 2}])", "(accepted)"},
        {"nesting past 1000", deep, "level.json: invalid JSON: nested more than 1000 deep"},
        {"syntax error", "{\"a\": [1, 2,]}", "level.json: invalid JSON: parse error at line 1"},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        EXPECT_THAT(MessageOf(refusal.text), StartsWith(refusal.message));
    }
}

TEST(JsonParse, TooManyValuesAreRefusedAsTheyAreRead) {
    // Four million and one zeros in one list, then garbage the reader must never reach.
    std::string text = "[0";
    // With the zero already in `text`, the zeros alone come to MaxJsonValues + 1. A count made
    // only after parsing would come too late, as the garbage would fail first.
    for (std::size_t i = 0; i < Platform::MaxJsonValues; ++i) {
        text += ",0";
    }
    text += ", this is not JSON";
    EXPECT_EQ(MessageOf(text),
              "level.json: the file holds more than 4000000 JSON values, the limit for one data "
              "file");
}

TEST(JsonParse, AFileOverTheSizeLimitIsRefusedBeforeItIsRead) {
    const Testing::TempFolder folder;
    const auto file = folder.Write("huge.json", "{}");
    // Sparse: the test writes no 64 MiB, and the loader must not read them.
    std::filesystem::resize_file(file, Platform::MaxDataFileBytes + 1);
    Platform::TemplateLibrary library{folder.Path()};
    try {
        library.Load("huge.json");
        FAIL() << "accepted";
    } catch (const DataError& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr("huge.json: the file is larger than 64 MiB, the limit for one "
                              "data file"));
    }
}

}  // namespace
