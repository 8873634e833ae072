/*
 * Builds one authored tree of nodes, copies it into a scene, and checks what the copies hold.
 * Component types are looked up by registered name, their declared fields are paired with authored
 * values, and links between objects are written as node numbers that become references when a copy
 * is made. The tests follow a copy from there: defaults, links, enabling, placement and
 * unsubscribing. The registry's own description of the fields is checked last.
 */
#include "core/GameEvent.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

using Platform::FieldValue;
using Platform::NodeLink;
using Platform::ObjectTemplate;
using Platform::Ref;
using Platform::SceneObject;
using Platform::TemplateNode;
using Platform::Vec3;
using ::testing::ElementsAre;
using Testing::Recorder;

namespace {

// One channel shared by all Linkers in this program, so a copy that stayed subscribed would be
// called from other tests too.
Skyhoist::GameEvent<> ping{"ping"};

// Holds authored links of every kind, and listens to a channel while enabled.
class Linker : public Platform::Component {
public:
    // The initialisers are the defaults: a copy keeps them for fields its template leaves out, and
    // the registry test reads 2.5 back from a fresh component.
    float speed = 2.5f;
    int count = 3;
    Ref<SceneObject> target;
    Ref<Platform::Transform> anchor;
    Ref<Recorder> recorder;
    std::vector<Ref<Recorder>> recorders;
    Platform::TemplatePtr bullet;
    int pings = 0;

    // Ties each name to a member. Templates and FindField reach a field by this name, so pings,
    // which isn't declared, can't be authored.
    static void DeclareFields(Platform::FieldDeclarations<Linker>& fields) {
        fields.Add("speed", &Linker::speed).Range(0.0f, 10.0f);
        fields.Add("count", &Linker::count);
        fields.Add("target", &Linker::target);
        fields.Add("anchor", &Linker::anchor);
        fields.Add("recorder", &Linker::recorder);
        fields.Add("recorders", &Linker::recorders);
        fields.Add("bullet", &Linker::bullet);
    }

    void OnPing() { ++pings; }

protected:
    // Must be matched by the removal in OnDisable, since the channel outlives the component.
    void OnEnable() override { ping.AddListener<&Linker::OnPing>(this); }
    void OnDisable() override { ping.RemoveListener<&Linker::OnPing>(this); }
};

SKYHOIST_REGISTER_COMPONENT(Linker, "Linker");
SKYHOIST_REGISTER_COMPONENT(Testing::Recorder, "Recorder");

// The result of Find is dereferenced unchecked, so the name must be one registered above.
const Platform::ComponentType& TypeOf(std::string_view name) {
    return *Platform::ComponentRegistry::Instance().Find(name);
}

// Numbers count depth first from the root, a parent before its children; -1 stands for no object.
FieldValue Link(int node) { return {NodeLink{node}}; }

// Level (0) with a Linker; its children Route (1), which holds Waypoint (2)
// with a Recorder, and a hidden Spare (3) with another.
std::shared_ptr<const ObjectTemplate> MakeLevelTemplate() {
    const auto& linker = TypeOf("Linker");
    TemplateNode waypoint{.name = "Waypoint", .localPosition = {0, 0, 10}};
    waypoint.components.push_back({&TypeOf("Recorder"), {}});
    TemplateNode route{.name = "Route", .localPosition = {1, 0, 0}};
    // The waypoint is moved in, so it must be complete by this point; the same holds for the route
    // and the spare below.
    route.children.push_back(std::move(waypoint));
    TemplateNode spare{.name = "Spare", .active = false};
    spare.components.push_back({&TypeOf("Recorder"), {}});

    // A template of its own, held by shared pointer. It isn't a node of the level, so it takes no
    // number there.
    auto bullet = std::make_shared<const ObjectTemplate>("bullet", TemplateNode{.name = "Bullet"});
    TemplateNode level{.name = "Level", .localPosition = {0, 5, 0}, .localScale = {2, 2, 2}};
    level.components.push_back(
        {&linker,
         {{linker.FindField("speed"), {7.0f}},
          {linker.FindField("target"), Link(2)},
          {linker.FindField("anchor"), Link(1)},
          {linker.FindField("recorder"), Link(2)},
          {linker.FindField("recorders"), {std::vector<FieldValue>{Link(2), Link(1), Link(-1)}}},
          {linker.FindField("bullet"), {bullet}}}});
    // The order of these two sets the numbering. With the spare first, Route would become 2 and
    // the links meant for Waypoint would land on it.
    level.children.push_back(std::move(route));
    level.children.push_back(std::move(spare));
    return std::make_shared<const ObjectTemplate>("level", std::move(level));
}

class ObjectTemplateTest : public Testing::SceneTest {
protected:
    std::shared_ptr<const ObjectTemplate> level = MakeLevelTemplate();
};

TEST_F(ObjectTemplateTest, CopyAppliesAuthoredFieldsAndKeepsDefaultsForTheRest) {
    SceneObject& copy = scene.Instantiate(*level);
    Linker& linker = *copy.GetComponent<Linker>();
    EXPECT_FLOAT_EQ(linker.speed, 7.0f);
    EXPECT_EQ(linker.count, 3);
    EXPECT_EQ(linker.bullet->Name(), "bullet");
}

TEST_F(ObjectTemplateTest, LinksPointIntoTheirOwnCopy) {
    // Two copies of one template, so that a link resolved into the wrong copy is noticed.
    SceneObject& first = scene.Instantiate(*level);
    SceneObject& second = scene.Instantiate(*level);
    for (SceneObject* copy : {&first, &second}) {
        Linker& linker = *copy->GetComponent<Linker>();
        Platform::Transform* waypoint = copy->GetTransform().Find("Route/Waypoint");
        ASSERT_NE(waypoint, nullptr);
        EXPECT_EQ(linker.target.Get(), &waypoint->GetSceneObject());
        EXPECT_EQ(linker.anchor.Get(), copy->GetTransform().Find("Route"));
        EXPECT_EQ(linker.recorder.Get(), waypoint->GetSceneObject().GetComponent<Recorder>());
        // A link to an object without the wanted component, or to nothing, is empty.
        ASSERT_EQ(linker.recorders.size(), 3u);
        // The authored list was Waypoint, Route and nothing. Unresolved entries stay in place as
        // empty references, so indices keep their meaning.
        EXPECT_EQ(linker.recorders[0].Get(), linker.recorder.Get());
        EXPECT_EQ(linker.recorders[1].Get(), nullptr);
        EXPECT_EQ(linker.recorders[2].Get(), nullptr);
    }
}

TEST_F(ObjectTemplateTest, ComponentsAreCreatedAndEnabledBeforeTheCopyReturns) {
    SceneObject& copy = scene.Instantiate(*level);
    // One pair of calls, from the Waypoint's Recorder. An inactive object's components are not
    // even created until it is first activated.
    EXPECT_THAT(TakeCalls(), ElementsAre(".Create", ".Enable")) << "the hidden Spare waits";
    ping.Invoke();
    // No frame has run, so the count of 1 shows that OnEnable ran within Instantiate.
    EXPECT_EQ(copy.GetComponent<Linker>()->pings, 1) << "subscribed inside the copy call";

    copy.GetTransform().Find("Spare")->GetSceneObject().SetActive(true);
    EXPECT_THAT(TakeCalls(), ElementsAre(".Create", ".Enable"));
    scene.DestroyImmediate(copy);
    ping.Invoke();  // the destroyed copy has unsubscribed
}

TEST_F(ObjectTemplateTest, CopyPosesFollowTheChosenPlacement) {
    SceneObject& parent = scene.CreateObject("Level parent");
    parent.GetTransform().SetPosition({100, 0, 0});

    SceneObject& atTop = scene.Instantiate(*level);
    EXPECT_EQ(atTop.GetTransform().GetPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(atTop.GetTransform().GetParent(), nullptr);

    // With a parent alone, the authored pose is taken as local. The copy lands at x 100 with scale
    // 2, so Route's 1 puts the waypoint at 100 + 2 = 102 and its own 10 puts it at z 20.
    SceneObject& under = scene.Instantiate(*level, parent.GetTransform());
    EXPECT_EQ(under.GetTransform().GetParent(), &parent.GetTransform());
    EXPECT_EQ(under.GetTransform().GetLocalPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(under.GetTransform().GetPosition(), Vec3(100, 5, 0));
    // Children keep their pose relative to the copy's root, scale included.
    EXPECT_EQ(under.GetTransform().Find("Route/Waypoint")->GetPosition(), Vec3(102, 5, 20));

    // With an explicit pose, the position is in world space: x comes out as 1 although the parent
    // is at 100. The tolerances absorb the rounding of that conversion.
    SceneObject& placed = scene.Instantiate(
        *level, Vec3{1, 2, 3}, Platform::EulerDegrees({0, 90, 0}), &parent.GetTransform());
    EXPECT_EQ(placed.GetTransform().GetParent(), &parent.GetTransform());
    const Vec3 position = placed.GetTransform().GetPosition();
    EXPECT_NEAR(position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(position.z, 3.0f, 1e-4f);
    // A quarter turn about y carries forward from +z to +x.
    EXPECT_NEAR(placed.GetTransform().Forward().x, 1.0f, 1e-5f);
}

TEST_F(ObjectTemplateTest, RegistryDescribesDeclaredFields) {
    const auto& linker = TypeOf("Linker");
    const Platform::FieldInfo* speed = linker.FindField("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->Type().Describe(), "float");
    ASSERT_TRUE(speed->EditorRange().has_value());
    EXPECT_FLOAT_EQ(speed->EditorRange()->max, 10.0f);
    EXPECT_EQ(linker.FindField("recorders")->Type().Describe(), "list of component Recorder");
    EXPECT_EQ(linker.FindField("anchor")->Type().Describe(), "transform");
    EXPECT_EQ(linker.FindField("missing"), nullptr);

    // Defaults are read off a fresh component: the member initialisers.
    const auto fresh = linker.Create();
    // std::get throws if the value holds another type, so this also checks that the field reads as
    // a float.
    EXPECT_FLOAT_EQ(std::get<float>(speed->Read(*fresh).value), 2.5f);
}

}  // namespace
