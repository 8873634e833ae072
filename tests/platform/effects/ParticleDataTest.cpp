/*
 * Writes effect JSON into temporary assets, loads it through TemplateLibrary and checks both
 * outcomes. A valid file is instantiated into the scene, run for one frame and read back as
 * particles, so the values travel all the way from text to simulation. An invalid one must throw a
 * DataError that names the file, the object, the component and the field. Both tests share the
 * Effect wrapper, which supplies everything but the settings under test.
 */
#include "platform/data/TemplateLibrary.h"
#include "platform/effects/ParticleSystem.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using ::testing::HasSubstr;

// The text is pasted straight after a comma, so fields must hold at least one JSON member and no
// trailing comma.
std::string Effect(const std::string& fields) {
    return R"({"name": "Explosion", "children": [{"name": "Smoke", "components": [
        {"type": "ParticleSystem", )" +
           fields + "}]}]}";
}

class ParticleDataTest : public Testing::SceneTest {
protected:
    Testing::TempAssets assets;
};

TEST_F(ParticleDataTest, AnAuthoredEffectPlaysItsSettings) {
    assets.Write("effect.json", Effect(R"("_burstCount": 12, "_maxParticles": 12,
        "_rateOverTime": 0, "_startSize": [0.5, 0.5],
        "_startColor": {"r": 1, "g": 0.5, "b": 0, "a": 1}, "_randomSeed": 3)"));
    Platform::TemplateLibrary library{assets.Root()};
    Platform::SceneObject& effect = scene.Instantiate(*library.Load("effect.json"));
    auto* smoke = effect.GetComponentInChildren<Platform::ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    RunFrame();
    // The rate is 0, so all 12 come from the burst, which exactly fills the pool of 12.
    ASSERT_EQ(smoke->ParticleCount(), 12);
    EXPECT_EQ(smoke->Particles().front().size, 0.5f);
    // From g 0.5 towards the default end colour, white, over the default life of 1 s.
    EXPECT_NEAR(smoke->Particles().front().color.g, 0.5f + 0.5f / 60.0f, 1e-4f);
}

TEST_F(ParticleDataTest, BadSettingsNameTheFieldAndWhatWasExpected) {
    struct Case {
        std::string fields;
        std::string message;
    };
    // The path is built from the names inside Effect, so renaming Explosion or Smoke there means
    // changing it here.
    const std::string where = "effect.json: object 'Explosion/Smoke': component ParticleSystem: ";
    const Case cases[] = {
        {R"("_startLifetime": [-1, 2])",
         "field _startLifetime: expected a Vec2, found [-1, 2] (x outside its range 0.01 to 100)"},
        {R"("_maxParticles": 5000)",
         "field _maxParticles: expected an int, found 5000 (outside its range 1 to 1000)"},
        {R"("_startSpeed": [5, 1])",
         "field _startSpeed: expected a Vec2, found [5, 1] (a low bound above its high bound)"},
        {R"("_startColor": {"r": 2})",
         "field _startColor.r: expected a float, found 2 (outside its range 0 to 1)"},
        {R"("_endColor": {"alpha": 1})", "record ParticleColor has no field 'alpha'"},
        {R"("_duration": 0)",
         "field _duration: expected a float, found 0 (outside its range 0.05 to 1000)"},
    };
    for (const Case& c : cases) {
        assets.Write("effect.json", Effect(c.fields));
        Platform::TemplateLibrary library{assets.Root()};
        try {
            library.Load("effect.json");
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "loaded: " << c.fields;
        } catch (const Platform::DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(where)) << c.fields;
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.fields;
        }
    }
}

}  // namespace
