/*
 * Checks a dolly zoom, which changes a camera's field of view and distance together so that the
 * width seen at that distance stays the same. At creation the component takes both values from the
 * virtual camera beside it and works out the width; later changes solve for the other value from
 * that stored width. Changes come in two ways: through the setters, or as a designer's edit, where
 * Edit writes fields and OnValuesEdited then settles which value rules.
 */
#include "helicopter/CameraDollyZoom.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/ComponentRecipes.h"
#include "tests/support/SceneFixture.h"

#include <cmath>
#include <variant>

namespace {

using namespace Platform;
using ProjectHelper::CameraDollyZoom;
using Testing::RecipeFields;

// tan(25°) × 2 × 10.
constexpr float WidthAt50And10 = 9.32615f;

float WidthOf(float fieldOfView, float distance) {
    return 2.0f * distance * std::tan(fieldOfView * Deg2Rad * 0.5f);
}

// A virtual camera of 50° at distance 10 (the shipped lens and body defaults) with a
// dolly zoom beside it, authored with `zoomFields`.
class CameraDollyZoomTest : public Testing::SceneTest {
protected:
    void Make(const RecipeFields& zoomFields = {}) {
        TemplateNode root{.name = "Shot"};
        root.components.push_back(Testing::Recipe("VirtualCamera"));
        root.components.push_back(Testing::Recipe("CameraDollyZoom", zoomFields));
        SceneObject& object = scene.Instantiate(ObjectTemplate{"Shot", std::move(root)});
        shot = object.GetComponent<VirtualCamera>();
        zoom = object.GetComponent<CameraDollyZoom>();
    }

    // What the editor does to an authored field, and reads back.
    void Edit(const char* field, float value) {
        // Sets the field through the component registry and not through a setter, so a test has to
        // call OnValuesEdited itself afterwards.
        Type().FindField(field)->Apply(*zoom, FieldValue{value}, NoLinks{});
    }
    float Read(const char* field) const {
        return std::get<float>(Type().FindField(field)->Read(*zoom).value);
    }

    VirtualCamera* shot = nullptr;
    CameraDollyZoom* zoom = nullptr;

private:
    // Applying a field asks for a resolver, but a plain float holds no link to look up.
    struct NoLinks : LinkResolver {
        SceneObject* Resolve(NodeLink) const override { return nullptr; }
    };
    static const ComponentType& Type() {
        return *ComponentRegistry::Instance().Find("CameraDollyZoom");
    }
};

TEST_F(CameraDollyZoomTest, AtCreationItLoadsTheCameraAndTheWidthItGives) {
    // The authored 80 and 3 must give way to the camera's 50 and 10.
    Make({{"_fieldOfView", {80.0f}}, {"_distance", {3.0f}}});
    EXPECT_FLOAT_EQ(zoom->FieldOfView(), 50.0f);
    EXPECT_FLOAT_EQ(zoom->Distance(), 10.0f);
    EXPECT_NEAR(zoom->Width(), WidthAt50And10, 1e-4f);
}

TEST_F(CameraDollyZoomTest, ChangingOneValueMovesTheOtherAndKeepsTheWidth) {
    Make();
    // At twice the distance the tangent of the half angle is halved: 9.32615 / 40 = 0.2332, which
    // is 13.12 degrees, or 26.25 for the whole angle.
    zoom->SetDistance(20.0f);
    EXPECT_FLOAT_EQ(shot->Body().cameraDistance, 20.0f);
    EXPECT_NEAR(shot->Lens().fieldOfView, 26.3f, 0.06f);  // 26.25
    EXPECT_NEAR(zoom->Width(), WidthAt50And10, 1e-4f);
    EXPECT_NEAR(WidthOf(shot->Lens().fieldOfView, 20.0f), WidthAt50And10, 1e-3f);

    zoom->SetFieldOfView(60.0f);
    EXPECT_FLOAT_EQ(shot->Lens().fieldOfView, 60.0f);
    // Solved from the stored width: 9.32615 / (2 × tan 30°) = 8.076.
    EXPECT_NEAR(shot->Body().cameraDistance, 8.076f, 1e-3f);
    EXPECT_NEAR(WidthOf(60.0f, shot->Body().cameraDistance), WidthAt50And10, 1e-3f);
}

// A designer types a field of view of 40 and a distance of 30 into a zoom that loaded
// 50° and 10 at creation; the edit hook then acts on the switch and the locks.
TEST_F(CameraDollyZoomTest, AnEditFollowsTheSwitchAndTheLocks) {
    struct Case {
        const char* name;
        bool load, fieldOfViewLock, distanceLock;
        float cameraFieldOfView, cameraDistance, zoomDistance;
    };
    // The distance at which 40 degrees shows the stored width, about 12.81.
    const float fovRulesDistance = WidthAt50And10 / (2.0f * std::tan(20.0f * Deg2Rad));
    // With no lock the distance rules: the typed 30 stands and the typed 40 is replaced by about
    // 17.67 degrees. Locking the field of view makes it rule instead. With both locked the camera
    // keeps its values and the typed distance goes back to 10.
    const Case cases[] = {
        {"load from the camera", true, false, false, 50.0f, 10.0f, 10.0f},
        {"the distance rules", false, false, false,
         2.0f * std::atan(WidthAt50And10 / 30.0f * 0.5f) * Rad2Deg, 30.0f, 30.0f},
        {"the field of view rules", false, true, false, 40.0f, fovRulesDistance, fovRulesDistance},
        {"both locked: nothing is written", false, true, true, 50.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make({{"_isLoadFromVCam", {c.load}},
              {"_fieldOfViewLock", {c.fieldOfViewLock}},
              {"_distanceLock", {c.distanceLock}}});
        Edit("_fieldOfView", 40.0f);
        Edit("_distance", 30.0f);
        zoom->OnValuesEdited();
        EXPECT_NEAR(shot->Lens().fieldOfView, c.cameraFieldOfView, 1e-3f);
        EXPECT_NEAR(shot->Body().cameraDistance, c.cameraDistance, 1e-3f);
        EXPECT_NEAR(Read("_distance"), c.zoomDistance, 1e-3f);
        EXPECT_NEAR(zoom->Width(), WidthAt50And10, 1e-4f);
    }
}

TEST_F(CameraDollyZoomTest, WithoutAVirtualCameraNothingHappens) {
    zoom = &scene.CreateObject("Bare").AddComponent<CameraDollyZoom>();
    // Without a camera the setter changes the one value and nothing is solved: the distance stays
    // 10 and the width 5, though 70 degrees at 10 would give about 14.
    zoom->SetFieldOfView(70.0f);
    zoom->OnValuesEdited();
    EXPECT_FLOAT_EQ(zoom->FieldOfView(), 70.0f);
    EXPECT_FLOAT_EQ(zoom->Distance(), 10.0f);
    EXPECT_FLOAT_EQ(zoom->Width(), 5.0f);
}

}  // namespace
