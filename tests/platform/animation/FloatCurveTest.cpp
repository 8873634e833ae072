/*
 * Checks float curves first as plain arithmetic and then as a component field. The curve Reach
 * serves both halves: its values are worked out by hand, and later the same curve is written as
 * JSON and must load as an equal one. A small registered component carries two curve fields, so
 * loading, error messages and the generated reference are tested through the same path that other
 * components take.
 */
#include "platform/animation/FloatCurve.h"
#include "platform/data/ComponentReference.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Scene.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Platform::CurveKey;
using Platform::FloatCurve;
using ::testing::HasSubstr;
using ::testing::Not;

// Rises from 0 leaving with slope 1, lands flat on 1 at t = 2, then falls to -1 at t = 3,
// arriving with slope 2.
const FloatCurve Reach{
    {{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 1.0f, 0.0f, 0.0f}, {3.0f, -1.0f, 2.0f, 0.0f}}};

// Here s is the share of the segment covered, and tangents are multiplied by the segment's length,
// which is the 2 in the first three sums. At t = 0.5, s is 0.25, giving 0.28125 from the starting
// slope and 0.15625 from the end value, together 0.4375.
TEST(FloatCurve, BetweenKeysItFollowsTheHermiteSplineOfTheirTangents) {
    struct Case {
        float time;
        float value;  // by hand from the Hermite basis h00, h10, h01, h11 at s
    };
    for (const Case& c : {
             Case{1.0f, 0.75f},    // s 0.5: 0.125 * 2 * 1 + 0.5 * 1
             Case{0.5f, 0.4375f},  // s 0.25: 0.140625 * 2 * 1 + 0.15625 * 1
             Case{1.5f, 0.9375f},  // s 0.75: 0.046875 * 2 * 1 + 0.84375 * 1
             Case{2.5f, -0.25f},   // s 0.5 of the second segment: 0.5 - 0.5 - 0.125 * 2
             Case{2.0f, 1.0f},     // on a key
         }) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(Reach.Evaluate(c.time), c.value, 1e-6f);
    }
}

TEST(FloatCurve, OutsideItsKeysItHoldsTheEndValues) {
    EXPECT_EQ(Reach.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(Reach.Evaluate(3.5f), -1.0f);
    EXPECT_EQ(Reach.Evaluate(std::numeric_limits<float>::infinity()), -1.0f);
    // NaN fails each comparison with a key time, so it needs a defined result; it gets the first
    // key's value.
    EXPECT_EQ(Reach.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f) << "never NaN";
}

// The single key has steep tangents, 3 and -3, to show that they have no effect without a second
// key to form a segment.
TEST(FloatCurve, AnEmptyCurveIsZeroAndOneKeyIsConstant) {
    const FloatCurve single{{{0.25f, 0.6f, 3.0f, -3.0f}}};
    for (const float time : {-5.0f, 0.0f, 0.5f, 100.0f}) {
        EXPECT_EQ(FloatCurve{}.Evaluate(time), 0.0f);
        EXPECT_EQ(single.Evaluate(time), 0.6f);
    }
}

// A titan-like user of curve fields.
class TestCurveUser : public Platform::Component {
public:
    // These defaults are tested too: the reference test expects both keys printed, and the loading
    // test expects the other curve to stay empty when JSON leaves it out.
    FloatCurve hitCurve{{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};
    FloatCurve aimWeight;

    static void DeclareFields(Platform::FieldDeclarations<TestCurveUser>& fields) {
        fields.Add("_hitCurve", &TestCurveUser::hitCurve);
        fields.Add("_aimWeight", &TestCurveUser::aimWeight);
    }
};
// The string is the name that the templates give as "type" and that the registry lookup below
// uses, so all of them must change together.
SKYHOIST_REGISTER_COMPONENT(TestCurveUser, "TestCurveUser");

class FloatCurveFieldTest : public Testing::SceneTest {
protected:
    // Loads a template with the curve written as `_hitCurve`'s value.
    TestCurveUser& Load(const std::string& curve) {
        assets.Write("titan.json", R"({"name": "Titan", "components": [{"type": "TestCurveUser",
            "_hitCurve": )" + curve + "}]}");
        // The library lasts only for this call, while the returned reference points to a component
        // in the fixture's scene and stays usable in the test.
        Platform::TemplateLibrary library{assets.Root()};
        return *scene.Instantiate(*library.Load("titan.json")).GetComponent<TestCurveUser>();
    }

    Testing::TempAssets assets;
};

TEST_F(FloatCurveFieldTest, LoadsKeysWithTangentsLeftOutAsFlat) {
    // Leaves out each tangent that is 0 in Reach and writes the two that are not, so equality
    // shows both that missing tangents read as 0 and that in and out are not swapped.
    const TestCurveUser& user = Load(R"([{"time": 0, "value": 0, "outTangent": 1},
        {"time": 2, "value": 1}, {"time": 3, "value": -1, "inTangent": 2}])");
    EXPECT_EQ(user.hitCurve, Reach);
    EXPECT_TRUE(user.aimWeight.IsEmpty()) << "left out, keeps its default";
}

TEST_F(FloatCurveFieldTest, BadKeysAreRefusedNamingTheKey) {
    // Counting from 0 up to and including 1000 gives 1001 keys, one above the limit. Their times
    // rise, so the count is the only rule broken.
    const std::string many = [] {
        std::string keys;
        for (int i = 0; i <= 1000; ++i) {
            keys += (i ? ", " : "") + std::string{R"({"time": )"} + std::to_string(i) +
                    R"(, "value": 0})";
        }
        return "[" + keys + "]";
    }();
    struct Case {
        const char* name;
        std::string curve;
        std::string detail;
    };
    for (const Case& c : {
             Case{"NotAList", R"({"time": 0, "value": 1})", "expected a float curve, found {"},
             Case{"OutOfOrder", R"([{"time": 0.5, "value": 0}, {"time": 0, "value": 1}])",
                  "(key 1: time 0 is not after key 0's time 0.5; key times must rise)"},
             Case{"Repeated", R"([{"time": 0.5, "value": 0}, {"time": 0.5, "value": 1}])",
                  "(key 1: time 0.5 is not after key 0's time 0.5"},
             Case{"NoValue", R"([{"time": 0, "value": 0}, {"time": 1}])",
                  R"((key 1: expected {"time": t, "value": v, "inTangent": a, "outTangent": b})"},
             Case{"NotANumber", R"([{"time": 0, "value": "high"}])",
                  R"((key 0: value: expected a number from -1000000 to 1000000, found "high"))"},
             Case{"TooLarge", R"([{"time": 0, "value": 0, "inTangent": 1e39}])",
                  "(key 0: inTangent: expected a number from -1000000 to 1000000"},
             Case{"UnknownKey", R"([{"time": 0, "value": 0, "weight": 1}])",
                  R"((key 0: unknown key "weight"))"},
             Case{"TooManyKeys", many, "(at most 1000 keys, found 1001)"},
         }) {
        SCOPED_TRACE(c.name);
        try {
            Load(c.curve);
            // ADD_FAILURE does not return, so the remaining cases still run after one that wrongly
            // loads.
            ADD_FAILURE() << "loaded without an error";
        } catch (const Platform::DataError& error) {
            const std::string message = error.what();
            // The lead-in is the same for each case and names file, object, component and field;
            // the detail then has to single out the key, or the count, at fault.
            EXPECT_THAT(message, HasSubstr("titan.json: object 'Titan': component TestCurveUser: "
                                           "field _hitCurve: expected a float curve, found "));
            EXPECT_THAT(message, HasSubstr(c.detail));
            EXPECT_THAT(message, Not(HasSubstr("\n")));
        }
    }
}

// No template is loaded here, so the printed curves are the defaults from the class. Tangents are
// written out even when 0, although input may omit them.
TEST(FloatCurveReference, ShowsTheKindAndTheDefaultKeys) {
    const Platform::ComponentType* types[] = {
        Platform::ComponentRegistry::Instance().Find("TestCurveUser")};
    std::ostringstream out;
    Platform::WriteComponentReference(out, types);
    EXPECT_THAT(out.str(), HasSubstr("| `_hitCurve` | float curve | "
                                     "`[{\"time\": 0, \"value\": 0, \"inTangent\": 0, "
                                     "\"outTangent\": 0}, {\"time\": 1, \"value\": 1, "
                                     "\"inTangent\": 0, \"outTangent\": 0}]` |  |  |\n"));
    EXPECT_THAT(out.str(), HasSubstr("| `_aimWeight` | float curve | `[]` |  |  |\n"));
}

}  // namespace
