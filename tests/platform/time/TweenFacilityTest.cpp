/*
 * Checks that tweens belong to a scene: Tweens::Of gives each engine's scene a separate set, and
 * replacing a scene ends the tweens that were running in it.
 */
#include "platform/time/Tweens.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Platform;

// Game code reaches its scene's tweens through the scene it is in.
class Hoist : public Component {
protected:
    void OnFirstFrame() override {
        Tweens::Of(GetScene()).MoveAxis(GetTransform(), WorldAxis::Y, 5.0f, 0.5f);
    }
};

TEST(TweenFacility, EachSceneFindsItsOwnTweens) {
    Engine first;
    Engine second;
    Tweens& firstTweens = Tweens::Of(first.GetScene());
    EXPECT_NE(&firstTweens, &Tweens::Of(second.GetScene()));

    Transform& hook = second.GetScene().CreateObject("Hook").GetTransform();
    hook.GetSceneObject().AddComponent<Hoist>();
    // The move takes 30 frames of 1/60 s; one more leaves room for the frame in which OnFirstFrame
    // starts it.
    for (int i = 0; i < 31; ++i) {
        second.RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(hook.GetPosition().y, 5.0f);
    EXPECT_EQ(firstTweens.ActiveCount(), 0u);
}

TEST(TweenFacility, GoesWithItsScene) {
    Engine engine;
    float value = 0.0f;
    Tweens::Of(engine.GetScene())
        .Float(
            TweenTarget::Unchecked(&value), [&value] { return value; },
            [&value](float v) { value = v; }, 1.0f, 0.1f);
    // Had the tween survived, the next frame would already have moved value off zero.
    engine.ReplaceScene("Next");
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(Tweens::Of(engine.GetScene()).ActiveCount(), 0u);
}

}  // namespace
