/*
 * Checks what happens when a renderer's material list is replaced, when one slot is set, when a
 * slot is swapped for the renderer's own copy, and when a colour out of range is given to a
 * Material. The fixture puts one shared material in both slots of two renderers, so a test can
 * change one slot and then look at the slot beside it, the other renderer and the shared asset.
 * Pointers are compared by identity, which tells a shared material from a copy with equal values.
 */
#include "platform/diagnostics/DebugLog.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Platform::Color;
using Platform::Material;
using Platform::MaterialPtr;
using Platform::MeshRenderer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The path is derived from the name, so "Squad" gives "assets/materials/Squad.json". A test can
// then check that a copy keeps its source's path although its name changes.
MaterialPtr Made(const char* name, Color color = Color{1.0f}) {
    return std::make_shared<Material>(name, std::string{"assets/materials/"} + name + ".json",
                                      color);
}

// Two renderers of one friendly colour, as every soldier of a squad shares one.
class MeshRendererTest : public Testing::SceneTest {
protected:
    // Members initialise in the order they are declared. squad has to stand above first and
    // second, because Renderer() puts it in their slots while the fixture is still being built.
    MaterialPtr squad = Made("Squad", {0.2f, 0.6f, 1.0f, 1.0f});
    MaterialPtr defeated = Made("Defeated", {0.5f, 0.5f, 0.5f, 1.0f});
    MeshRenderer& first = Renderer("First");
    MeshRenderer& second = Renderer("Second");

    MeshRenderer& Renderer(const char* name) {
        auto& renderer = scene.CreateObject(name).AddComponent<MeshRenderer>();
        renderer.SetMaterials({squad, squad});
        return renderer;
    }
};

// The turret's defeat: copy the list, put the defeated look in every slot, give it back.
TEST_F(MeshRendererTest, AReplacedListReadsBackAndLeavesOtherRenderersAlone) {
    std::vector<MaterialPtr> list = first.Materials();
    // Only the pointers in this local vector change here. The Material they used to point at is
    // not written to, which is why the squad colour below is unchanged.
    std::fill(list.begin(), list.end(), defeated);
    first.SetMaterials(std::move(list));

    EXPECT_THAT(first.Materials(), ElementsAre(defeated, defeated));
    EXPECT_THAT(second.Materials(), ElementsAre(squad, squad));
    EXPECT_EQ(squad->GetColor(), (Color{0.2f, 0.6f, 1.0f, 1.0f})) << "the asset is untouched";
}

TEST_F(MeshRendererTest, OneSlotCanBeSetAndReadAndAnIndexPastTheEndChangesNothing) {
    EXPECT_TRUE(first.SetMaterial(1, defeated));
    EXPECT_THAT(first.Materials(), ElementsAre(squad, defeated));
    EXPECT_EQ(first.GetMaterial(1), defeated);

    // With two slots, 2 is the first index past the end. The setter answers false, both getters
    // answer null, and the list must not grow to make room.
    EXPECT_FALSE(first.SetMaterial(2, defeated));
    EXPECT_EQ(first.GetMaterial(2), nullptr);
    EXPECT_EQ(first.InstanceMaterial(2), nullptr);
    EXPECT_THAT(first.Materials(), ElementsAre(squad, defeated));
}

TEST_F(MeshRendererTest, AChangeToARenderersOwnCopyShowsOnNoOtherUser) {
    Material* own = first.InstanceMaterial(0);
    ASSERT_NE(own, nullptr);
    own->SetColor({0.2f, 0.6f, 1.0f, 0.25f});

    EXPECT_EQ(first.GetMaterial(0)->GetColor().a, 0.25f);
    EXPECT_EQ(first.GetMaterial(1), squad) << "only the slot asked for is copied";
    EXPECT_EQ(second.GetMaterial(0), squad);
    EXPECT_EQ(squad->GetColor().a, 1.0f);
    EXPECT_EQ(own->Name(), "Squad (Instance)");
    EXPECT_EQ(own->File(), squad->File()) << "the dump still shows where it came from";
    EXPECT_TRUE(own->IsInstance());

    EXPECT_EQ(first.InstanceMaterial(0), own) << "asked again, the same copy";
    // Putting the shared material back is what makes the next request copy again. Without it the
    // slot would hand back the copy already faded to 0.25.
    first.SetMaterial(0, squad);
    Material* fresh = first.InstanceMaterial(0);
    EXPECT_NE(fresh, own) << "a replaced slot gets a new copy";
    EXPECT_EQ(fresh->GetColor().a, 1.0f);
    EXPECT_EQ(fresh->Name(), "Squad (Instance)");
}

// The rotor blur fades one shared material, and every renderer using it fades with it.
TEST_F(MeshRendererTest, AChangeToASharedMaterialShowsOnEveryRendererUsingIt) {
    squad->SetColor({0.2f, 0.6f, 1.0f, 0.25f});
    squad->SetInstancingEnabled(true);
    for (const MeshRenderer* renderer : {&first, &second}) {
        EXPECT_EQ(renderer->GetMaterial(0)->GetColor().a, 0.25f);
        EXPECT_TRUE(renderer->GetMaterial(1)->IsInstancingEnabled());
    }
}

TEST_F(MeshRendererTest, ACopyTakesTheMaterialsValuesAtTheTimeAndGoesItsOwnWay) {
    // The flag is set before the copy is made and the colour is changed after it, so the copy must
    // have the first and must not see the second.
    squad->SetInstancingEnabled(true);
    Material* own = first.InstanceMaterial(0);
    squad->SetColor(Color{0.0f});
    EXPECT_EQ(own->GetColor(), (Color{0.2f, 0.6f, 1.0f, 1.0f}));
    EXPECT_TRUE(own->IsInstancingEnabled());
}

TEST(MaterialColor, ChannelsStayWithinZeroAndOneAndANonFiniteColourIsRefused) {
    Material material{"Rotor", "", {0.5f, 0.5f, 0.5f, 1.0f}};
    material.SetColor({1.2f, -0.1f, 0.5f, 1.4f});  // an out-elastic tween overshoots
    EXPECT_EQ(material.GetColor(), (Color{1.0f, 0.0f, 0.5f, 1.0f}));

    // The capture begins after the clamped colour above, so the one line counted below comes from
    // the two refused colours.
    Platform::DebugLog::Capture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    material.SetColor({0.1f, 0.1f, 0.1f, nan});
    material.SetColor({inf, 0.1f, 0.1f, 0.5f});
    EXPECT_EQ(material.GetColor(), (Color{1.0f, 0.0f, 0.5f, 1.0f})) << "the last colour is kept";
    ASSERT_EQ(log.Lines().size(), 1u) << "one line per material, not one per frame";
    EXPECT_THAT(log.Lines().front(), HasSubstr("Material 'Rotor'"));

    // There is no earlier colour to keep during construction, so the fallback is a fixed one.
    const Material made{"Made", "", {nan, 0.0f, 0.0f, 1.0f}};
    EXPECT_EQ(made.GetColor(), Color{1.0f}) << "a bad colour at construction gives white";
}

// A tween fades a renderer's own copy every frame.
TEST_F(MeshRendererTest, FadingARenderersOwnCopyEveryFrameAllocatesNothing) {
    // Making the copy allocates, so it is done before the counter starts. The calls in the loop
    // then get the same copy back.
    first.InstanceMaterial(0);
    Testing::AllocationCounter allocations;
    for (int frame = 0; frame < 60; ++frame) {
        Material* own = first.InstanceMaterial(0);
        Color color = own->GetColor();
        // Alpha runs from 1 at frame 0 through 0.5 at frame 30 to 1/60 at frame 59, so no colour
        // in the loop is clamped or refused.
        color.a = 1.0f - static_cast<float>(frame) / 60.0f;
        own->SetColor(color);
    }
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
