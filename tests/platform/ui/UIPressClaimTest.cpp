#include "platform/physics/RigidBody.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/UISystem.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/support/ComponentRecipes.h"

#include <gmock/gmock.h>

namespace {

using namespace Platform;
using Testing::Recipe;

constexpr Vec2 OnButton{540.0f, 960.0f};
constexpr Vec2 Elsewhere{540.0f, 300.0f};

// The helicopter's input beside a menu button: a press the button takes does
// not also steer, in the frame it lands or while it is dragged.
class UIPressClaimTest : public UITesting::UITest {
protected:
    UIPressClaimTest() : button(AddButton("Next Level", OnButton)) {
        TemplateNode root{.name = "Helicopter Body", .localPosition = {0.0f, 10.0f, 0.0f}};
        root.components.push_back(Recipe("BoxCollider", {}));
        root.components.push_back(Recipe("RigidBody", {{"_isKinematic", {true}}}));
        root.components.push_back(
            Recipe("PlayerInput", {{"_heliBody", {NodeLink{0}}},
                                   {"_heliMovementXRange", {Vec2{-40, 40}}},
                                   {"_heliMovementZRange", {Vec2{-40, 40}}}}));
        const ObjectTemplate helicopter{"Helicopter Body", std::move(root)};
        body = scene.Instantiate(helicopter).GetComponent<RigidBody>();
    }

    // Presses at `at` and drags right for half a second; how far the body went.
    float DragFrom(Vec2 at) {
        const Vec3 start = body->GetTransform().GetPosition();
        pointer.Down(at);
        RunFrame();
        pointer.Move(at + Vec2{300.0f, 0.0f});
        RunFrames(30);
        pointer.Up(at + Vec2{300.0f, 0.0f});
        RunFrame();
        return glm::length(body->GetTransform().GetPosition() - start);
    }

    UIButton& button;
    RigidBody* body = nullptr;
};

TEST_F(UIPressClaimTest, APressOnAButtonWithAHandlerDoesNotSteer) {
    int clicks = 0;
    button.OnClick().Add([&] { ++clicks; });

    EXPECT_FLOAT_EQ(DragFrom(OnButton), 0.0f);
    EXPECT_GT(DragFrom(Elsewhere), 1.0f);
    EXPECT_EQ(clicks, 0);  // dragged off before the release
}

// The start menu's button has no handler: the press that starts a level steers.
TEST_F(UIPressClaimTest, APressOnAButtonWithoutHandlersSteersAsAnyOther) {
    EXPECT_GT(DragFrom(OnButton), 1.0f);
}

}  // namespace
