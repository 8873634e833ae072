// Which layers touch is the layer table's to say: a pair it names passes through each
// other, every other pair collides.
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Platform;

// The layer matrix is reached through static calls, so it outlives the scene and the library that
// filled it. The destructor lets all pairs collide again, or layers 20 and 21 could still ignore
// each other in a later test.
class LayerCollisionTest : public Testing::SceneTest {
protected:
    ~LayerCollisionTest() override { Layers::CollideAll(); }

    // A ball dropped on a floor, each on its own layer; where the ball is a second later.
    float BallHeightAfterDrop(int ballLayer, int floorLayer) {
        // The floor's top is at y = 0, so a ball of radius 0.5 that lands rests with its centre at
        // 0.5. One that passes through falls about 4.9 m in the second, to roughly -3.9, so the
        // two outcomes cannot be confused.
        SceneObject& floor = scene.CreateObject("Floor");
        floor.SetLayer(floorLayer);
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().SetSize({10.0f, 1.0f, 10.0f});
        SceneObject& ball = scene.CreateObject("Ball");
        ball.SetLayer(ballLayer);
        ball.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        ball.AddComponent<SphereCollider>().SetRadius(0.5f);
        ball.AddComponent<RigidBody>();
        RunFrames(60);
        const float height = ball.GetTransform().GetPosition().y;
        // The drops of one test share a scene. A floor left on layer 21 by the first drop would
        // catch the ball on layer 21 in the second, which is meant to fall.
        scene.DestroyImmediate(ball);
        scene.DestroyImmediate(floor);
        return height;
    }
};

TEST_F(LayerCollisionTest, APairTheTableNamesPassesThroughEveryOtherPairTouches) {
    Testing::TempAssets assets;
    assets.Write("layers.json", R"({"20": "Test Ragdoll", "21": "Test Ladder", "22": "Test Crate",
        "ignoreCollisions": [["Test Ragdoll", "Test Ladder"]]})");
    // Constructing the library is what loads the table into Layers; the object itself is not used
    // again.
    TemplateLibrary library{assets.Root()};
    EXPECT_FALSE(Layers::Collide(20, 21));
    // The table gives the pair in one order, and it has to hold in both.
    EXPECT_FALSE(Layers::Collide(21, 20));

    EXPECT_LT(BallHeightAfterDrop(20, 21), -1.0f) << "fell through";
    EXPECT_LT(BallHeightAfterDrop(21, 20), -1.0f) << "both ways";
    EXPECT_NEAR(BallHeightAfterDrop(20, 22), 0.5f, 0.05f);
    EXPECT_NEAR(BallHeightAfterDrop(20, 0), 0.5f, 0.05f);

    // A new table is the whole matrix: what it does not name touches again.
    assets.Write("layers.json", R"({"20": "Test Ragdoll", "21": "Test Ladder"})");
    TemplateLibrary again{assets.Root()};
    EXPECT_NEAR(BallHeightAfterDrop(20, 21), 0.5f, 0.05f);
}

TEST_F(LayerCollisionTest, ABadPairIsOneLineNamingTheFile) {
    // Each case pairs a table with the end of its message: an unknown name, a list of one name,
    // then a value that is no list.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"20": "Test Ragdoll", "ignoreCollisions": [["Test Ragdoll", "Nowhere"]]})",
         R"(layers.json: ignoreCollisions: expected the name of a layer, found "Nowhere")"},
        {R"({"ignoreCollisions": [["Default"]]})",
         R"(layers.json: ignoreCollisions: expected a pair of layer names, found ["Default"])"},
        {R"({"ignoreCollisions": "Default"})",
         R"(layers.json: ignoreCollisions: expected a list of pairs of layer names, found "Default")"},
    };
    for (const auto& [table, message] : cases) {
        Testing::TempAssets assets;
        assets.Write("layers.json", table);
        try {
            TemplateLibrary library{assets.Root()};
            ADD_FAILURE() << "accepted " << table;
        } catch (const DataError& error) {
            // Just the end is compared, which leaves open what stands before the file name, while
            // the wording from there on must match exactly.
            EXPECT_TRUE(std::string_view{error.what()}.ends_with(message)) << error.what();
        }
    }
}

}  // namespace
