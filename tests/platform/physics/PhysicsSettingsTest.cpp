/*
 * Puts a PhysicsSettings component into a scene by way of a template and checks that its step
 * length reaches the engine and sets the pace of physics steps.
 */
#include "platform/fields/ComponentType.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Platform;

class StepCounter : public Component {
public:
    int steps = 0;

protected:
    void OnPhysicsStep() override { ++steps; }
};

TEST(PhysicsSettings, TheScenesStepLengthDrivesTheEngine) {
    Engine engine;
    const ComponentType& type = *ComponentRegistry::Instance().Find("PhysicsSettings");
    TemplateNode root{.name = "Physics"};
    root.components.push_back(
        {&type, {{type.FindField("_fixedDeltaTime"), FieldValue{1.0f / 30.0f}}}});
    engine.GetScene().Instantiate(ObjectTemplate("Physics", std::move(root)));
    StepCounter& counter = engine.GetScene().CreateObject("Counter").AddComponent<StepCounter>();

    EXPECT_FLOAT_EQ(engine.Settings().fixedDeltaTime, 1.0f / 30.0f);
    engine.RunFrame(1.0f / 60.0f);  // the counter's first frame takes no step
    for (int i = 0; i < 30; ++i) {
        // Thirty frames of 1/60 s make half a second, which is 15 steps of 1/30 s; one step either
        // way allows for rounding.
        engine.RunFrame(1.0f / 60.0f);
    }
    EXPECT_NEAR(counter.steps, 15, 1);
}

}  // namespace
