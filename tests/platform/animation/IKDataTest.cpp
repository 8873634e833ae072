/*
 * Loads a character from JSON text and checks that its IK components find their bones, and that
 * lists meant to pair up are refused when their lengths differ. Character builds the text around
 * two fragments chosen by the test, TempAssets holds the file, and TemplateLibrary loads it. The
 * good file is instantiated and solved for a frame; the bad ones must fail in Load, with a message
 * naming the file, object, component and field.
 */
#include "platform/animation/AimIK.h"
#include "platform/animation/FullBodyIK.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/data/TemplateLibrary.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using ::testing::HasSubstr;

// A stick figure with a full-body solver, an aim solver up its spine and a rig that turns
// its head; `aimFields` and `lookFields` finish the aim solver's and the head constraint's
// component objects.
std::string Character(const std::string& aimFields, const std::string& lookFields) {
    // Writes one arm or leg as three nested objects, each the child of the one before. The
    // positions are offsets from the parent and x is repeated at every level, so the limb slants
    // outward: the left arm's joints stand at x -0.2, -0.4 and -0.6 and at heights 1.5, 1.2 and
    // 0.9. The text has no comma at its end, so the caller adds the separators.
    const auto limb = [](const char* a, const char* b, const char* c, float x, float top,
                         float drop) {
        const auto at = [x](float y) {
            return "[" + std::to_string(x) + ", " + std::to_string(y) + ", 0]";
        };
        return std::string{R"({"name": ")"} + a + R"(", "position": )" + at(top) +
               R"(, "children": [{"name": ")" + b + R"(", "position": )" + at(-drop) +
               R"(, "children": [{"name": ")" + c + R"(", "position": )" + at(-drop) + "}]}]}";
    };
    // Object paths start from the file's top object, not from the object that holds the component:
    // the constraint on Look names Pelvis/Chest/Head although Pelvis is its sibling. The two
    // fragments are placed straight after a comma and before a closing brace, so they must be
    // lists of fields with no comma at either end.
    return R"({"name": "Soldier", "components": [
        {"type": "FullBodyIK", "_pelvis": {"object": "Pelvis"},
         "_spine": {"object": "Pelvis/Chest"}, "_head": {"object": "Pelvis/Chest/Head"},
         "_leftUpperArm": {"object": "Pelvis/Chest/LUA"},
         "_leftForearm": {"object": "Pelvis/Chest/LUA/LFA"},
         "_leftHand": {"object": "Pelvis/Chest/LUA/LFA/LH"},
         "_rightUpperArm": {"object": "Pelvis/Chest/RUA"},
         "_rightForearm": {"object": "Pelvis/Chest/RUA/RFA"},
         "_rightHand": {"object": "Pelvis/Chest/RUA/RFA/RH"},
         "_leftThigh": {"object": "Pelvis/LT"}, "_leftCalf": {"object": "Pelvis/LT/LC"},
         "_leftFoot": {"object": "Pelvis/LT/LC/LF"},
         "_rightThigh": {"object": "Pelvis/RT"}, "_rightCalf": {"object": "Pelvis/RT/RC"},
         "_rightFoot": {"object": "Pelvis/RT/RC/RF"}},
        {"type": "AimIK", "_aimTransform": {"object": "Pelvis/Chest/Head/Eyes"}, )" +
           aimFields + R"(},
        {"type": "Rig", "_weight": 1}],
      "children": [
        {"name": "Pelvis", "position": [0, 1, 0], "children": [
          {"name": "Chest", "position": [0, 0.4, 0], "children": [
            {"name": "Head", "position": [0, 0.3, 0],
             "children": [{"name": "Eyes", "position": [0, 0, 0.1]}]},
            )" +
           limb("LUA", "LFA", "LH", -0.2f, 0.1f, 0.3f) + ", " +
           limb("RUA", "RFA", "RH", 0.2f, 0.1f, 0.3f) + R"(]},
          )" +
           limb("LT", "LC", "LF", -0.1f, -0.05f, 0.45f) + ", " +
           limb("RT", "RC", "RF", 0.1f, -0.05f, 0.45f) + R"(]},
        {"name": "Look", "components": [{"type": "MultiAimConstraint",
          "_constrainedObject": {"object": "Pelvis/Chest/Head"}, )" +
           lookFields + R"(}]},
        {"name": "Interest", "position": [0, 1.7, -5]}]})";
}

// The head stands at height 1 + 0.4 + 0.3 = 1.7, level with this target, so the aim needs a turn
// to the side and no tilt. One weight goes with the one bone.
const std::string GoodAim = R"("_bones": [{"object": "Pelvis/Chest/Head"}], "_boneWeights": [1],
    "_targetPosition": [10, 1.7, 10])";
// Interest lies at z -5, on the far side of the head from the eyes, so this constraint and the aim
// solver want the same head turned different ways.
const std::string GoodLook = R"("_sourceObjects": [{"object": "Interest"}], "_sourceWeights": [1],
    "_weight": 0.5)";

class IKDataTest : public Testing::SceneTest {
protected:
    Testing::TempAssets assets;
};

TEST_F(IKDataTest, ACharacterFileLinksEverySolverToItsBones) {
    assets.Write("soldier.json", Character(GoodAim, GoodLook));
    Platform::TemplateLibrary library{assets.Root()};
    Platform::SceneObject& soldier = scene.Instantiate(*library.Load("soldier.json"));
    auto* ik = soldier.GetComponent<Platform::FullBodyIK>();
    // Stops the test here if the component is missing, since the lines below dereference it.
    ASSERT_NE(ik, nullptr);
    EXPECT_EQ(ik->Pelvis(), soldier.GetTransform().Find("Pelvis"));
    EXPECT_EQ(ik->LeftThigh(), soldier.GetTransform().Find("Pelvis/LT"));
    auto& hand = ik->GetEffector(Platform::FullBodyIK::Effector::LeftHand);
    // About 0.37 m from the left shoulder, well within an arm of two 0.36 m bones.
    hand.position = {-0.3f, 1.3f, 0.3f};
    hand.positionWeight = 1.0f;

    RunFrame();
    const auto* look = soldier.GetComponentInChildren<Platform::MultiAimConstraint>();
    // The constraint sits on a child object and names no rig, so the link has to come from the Rig
    // on the object above it.
    EXPECT_EQ(look->OwningRig(), soldier.GetComponent<Platform::Rig>());
    // A small error shows that the aim solver found its bone and eyes and overcame the rig's pull
    // on the head. Turning the head does not carry the arms, so the hand can still be checked
    // against its goal in the same frame.
    EXPECT_LT(soldier.GetComponent<Platform::AimIK>()->AimError(), 0.5f);
    EXPECT_LT(glm::length(ik->GetBone(Platform::FullBodyIK::Bone::LeftHand)->GetPosition() -
                          hand.position),
              0.001f);
}

TEST_F(IKDataTest, WeightListsMustMatchWhatTheyWeigh) {
    struct Case {
        std::string aim;
        std::string look;
        std::string message;
    };
    // The first case has two bones for one weight. The second leaves out _sourceObjects
    // altogether, and the missing list counts as an empty one, so a single weight is already one
    // too many.
    const Case cases[] = {
        {R"("_bones": [{"object": "Pelvis"}, {"object": "Pelvis/Chest"}], "_boneWeights": [1])",
         GoodLook,
         "soldier.json: object 'Soldier': component AimIK: field _boneWeights: expected 2 "
         "elements, one for each of _bones, found 1"},
        {GoodAim, R"("_sourceWeights": [1])",
         "soldier.json: object 'Soldier/Look': component MultiAimConstraint: field "
         "_sourceWeights: expected 0 elements, one for each of _sourceObjects, found 1"},
    };
    for (const Case& c : cases) {
        assets.Write("soldier.json", Character(c.aim, c.look));
        // The file is rewritten under the same name for each case, so each gets a library that has
        // not loaded it before.
        Platform::TemplateLibrary library{assets.Root()};
        // Caught by hand instead of with a throw assertion because the message is under test. A
        // load that succeeds reaches ADD_FAILURE, and the loop still goes on to the next case.
        try {
            library.Load("soldier.json");
            ADD_FAILURE() << "loaded: " << c.message;
        } catch (const Platform::DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

TEST_F(IKDataTest, AnOverrideThatBreaksAPairIsReportedAgainstThePlacingFile) {
    assets.Write("soldier.json", Character(GoodAim, GoodLook));
    // The override replaces _bones with two entries and leaves the single weight from the
    // soldier's file, so the mismatch exists only once the two are merged. Its paths begin with
    // Soldier because the top object is now Level.
    assets.Write("level.json", R"({"name": "Level", "children": [{"template": "soldier.json",
        "overrides": {"": {"AimIK": {"_bones": [{"object": "Soldier/Pelvis"},
                                                {"object": "Soldier/Pelvis/Chest"}]}}}}]})");
    Platform::TemplateLibrary library{assets.Root()};
    // Shows that the soldier's file is sound by itself, so the error that follows belongs to the
    // level.
    EXPECT_NO_THROW(library.Load("soldier.json"));
    try {
        library.Load("level.json");
        ADD_FAILURE() << "the level loaded";
    } catch (const Platform::DataError& error) {
        EXPECT_THAT(error.what(), HasSubstr("level.json: object 'Level/Soldier': component AimIK: "
                                            "field _boneWeights: expected 2 elements"));
    }
}

}  // namespace
