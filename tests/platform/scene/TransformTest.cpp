/*
 * Tests the transform hierarchy: composing and setting world poses, the caching behind them,
 * reparenting, looking at a target, Euler angles, child order and name paths. The fixture builds a
 * three-level crane whose middle part is unevenly scaled, and most expectations come from
 * ChainMatrix, which multiplies the local poses afresh and so shows up a stale cached value. The
 * cache tests follow a fixed order: read a pose to fill the cache, edit something above or on it,
 * then compare with the rebuilt chain. Tests that leave out the first read would pass without the
 * cache being followed at all.
 */
#include "platform/scene/Transform.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;

// For values of around unit length, such as dot products of directions; angles in degrees get a
// looser limit of their own in SameAngles.
constexpr float Tolerance = 1e-4f;

using Testing::SameRotation;
using Testing::VecNear;

::testing::AssertionResult SameAngles(Vec3 actual, Vec3 expected) {
    // DeltaAngle instead of plain subtraction, as an angle may read back a whole circle away from
    // the one that was set, 370 as 10 for instance.
    const Vec3 delta{DeltaAngle(actual.x, expected.x), DeltaAngle(actual.y, expected.y),
                     DeltaAngle(actual.z, expected.z)};
    // One limit for the three differences together, in degrees.
    if (glm::length(delta) <= 1e-2f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") degrees are not ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The members stand in the order in which the brace lists below fill them: position, angles,
// scale.
struct Pose {
    Vec3 position;
    Vec3 eulerDegrees;
    Vec3 scale;
};

void SetLocalPose(Transform& transform, const Pose& pose) {
    transform.SetLocalPosition(pose.position);
    transform.SetLocalEulerAngles(pose.eulerDegrees);
    transform.SetLocalScale(pose.scale);
}

// The world matrix rebuilt from the local poses alone, bypassing any cache.
Mat4 ChainMatrix(const Transform& transform) {
    Mat4 matrix{1.0f};
    for (const Transform* t = &transform; t; t = t->GetParent()) {
        // Each parent goes on the left, so a point passes through the transform's own pose first
        // and the root's last. Swapping the factors would apply the chain upside down.
        matrix = TRS(t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale()) * matrix;
    }
    return matrix;
}

// Column 3 of a glm matrix holds the translation, which is the world position of the transform's
// origin.
Vec3 ChainPosition(const Transform& transform) { return Vec3{ChainMatrix(transform)[3]}; }

std::vector<std::string> Names(const std::vector<Transform*>& transforms) {
    std::vector<std::string> names;
    for (const Transform* t : transforms) {
        names.push_back(t->GetSceneObject().GetName());
    }
    return names;
}

// A crane: a moved, turned and evenly scaled base carrying a tilted, stretched
// arm, with a hook hanging off the arm.
class TransformTest : public Testing::SceneTest {
protected:
    // The members below are initialised before this body runs, so the three objects already exist
    // and are linked here.
    TransformTest() {
        SetLocalPose(base, {{10.0f, -2.0f, 5.0f}, {20.0f, 35.0f, -10.0f}, Vec3{2.0f}});
        SetLocalPose(arm, {{1.0f, 3.0f, -4.0f}, {-15.0f, 60.0f, 5.0f}, {0.5f, 1.5f, 3.0f}});
        SetLocalPose(hook, {{2.0f, -1.0f, 0.5f}, {10.0f, -25.0f, 40.0f}, {1.0f, 2.0f, 0.5f}});
    }

    Transform& Create(const char* name, Transform* parent = nullptr) {
        return scene.CreateObject(name, parent).GetTransform();
    }

    // Declaration order matters: each of these is the parent of the next, and members are
    // initialised from top to bottom.
    Transform& base = Create("Base");
    Transform& arm = Create("Arm", &base);
    Transform& hook = Create("Hook", &arm);
};

TEST_F(TransformTest, WorldPoseComposesTheParentChain) {
    const Vec3 expectedPosition = ChainPosition(hook);
    EXPECT_TRUE(VecNear(hook.GetPosition(), expectedPosition));
    // The hook's local position is a point in the arm's space, so taking it through the arm must
    // land on the hook.
    EXPECT_TRUE(VecNear(arm.TransformPoint(hook.GetLocalPosition()), expectedPosition));
    EXPECT_TRUE(VecNear(hook.TransformPoint({1.0f, 2.0f, 3.0f}),
                        Vec3{ChainMatrix(hook) * glm::vec4{1.0f, 2.0f, 3.0f, 1.0f}}));
    // Rotations multiply from the root down, without the scales. The stretched arm would shear a
    // rotation taken from the matrix.
    EXPECT_TRUE(SameRotation(hook.GetRotation(), EulerDegrees({20.0f, 35.0f, -10.0f}) *
                                                     EulerDegrees({-15.0f, 60.0f, 5.0f}) *
                                                     EulerDegrees({10.0f, -25.0f, 40.0f})));

    // Not turned against the arm, the weight's axes take the arm's stretch
    // times the base's even scale of 2.
    Transform& weight = Create("Weight", &arm);
    // Worked through: the arm's (0.5, 1.5, 3) times the base's 2 is (1, 3, 6), and times the
    // weight's (2, 1, 0.5) that gives (2, 3, 3).
    weight.SetLocalScale({2.0f, 1.0f, 0.5f});
    EXPECT_TRUE(VecNear(weight.GetLossyScale(), {2.0f, 3.0f, 3.0f}));
}

TEST_F(TransformTest, WorldSettersLandExactlyUnderTheParentChain) {
    const std::vector<Vec3> positions = {
        {0.0f, 0.0f, 0.0f}, {5.0f, -3.0f, 12.0f}, {-40.0f, 7.5f, 0.25f}};
    const std::vector<Vec3> angles = {
        {0.0f, 0.0f, 0.0f}, {30.0f, -120.0f, 15.0f}, {-75.0f, 200.0f, -90.0f}};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Quat rotation = EulerDegrees(angles[i]);
        // The setter has to turn the world position into a local one through the turned and
        // stretched arm. Reading it back could be answered from a cache, so the rebuilt chain is
        // checked too.
        hook.SetPosition(positions[i]);
        EXPECT_TRUE(VecNear(hook.GetPosition(), positions[i])) << "position " << i;
        EXPECT_TRUE(VecNear(ChainPosition(hook), positions[i])) << "position " << i;
        // The local position the setter stored must be the one the arm's inverse gives for the
        // same world point.
        EXPECT_TRUE(VecNear(arm.InverseTransformPoint(positions[i]), hook.GetLocalPosition()));

        hook.SetRotation(rotation);
        EXPECT_TRUE(SameRotation(hook.GetRotation(), rotation)) << "rotation " << i;
        EXPECT_TRUE(VecNear(hook.GetPosition(), positions[i])) << "turning moved it, " << i;

        // Negated and inverted, so from the second case on both parts change in this one call. In
        // the first case both are zero turns and offsets and stay as they are.
        hook.SetPositionAndRotation(-positions[i], glm::inverse(rotation));
        EXPECT_TRUE(VecNear(hook.GetPosition(), -positions[i])) << "pose " << i;
        EXPECT_TRUE(SameRotation(hook.GetRotation(), glm::inverse(rotation))) << "pose " << i;
    }
}

// Edits get the base and the arm but not the hook, which must notice changes that happen above it.
struct AncestorEdit {
    const char* what;
    void (*apply)(Transform& base, Transform& arm);
};

// Each edit is relative, so applying it again still changes the pose.
const std::vector<AncestorEdit> AncestorEdits = {
    {"move base",
     [](Transform& b, Transform&) { b.SetLocalPosition(b.GetLocalPosition() + Up * 3.0f); }},
    {"turn base",
     [](Transform& b, Transform&) {
         b.SetLocalRotation(AngleAxis(40.0f, Up) * b.GetLocalRotation());
     }},
    {"scale base",
     [](Transform& b, Transform&) {
         // Takes the base's scale from 2 to (1, 6, 2) in the first pass and to (0.5, 18, 2) in the
         // second. The poses are not reset between edits, so the edits after this one run on an
         // unevenly scaled base.
         b.SetLocalScale(b.GetLocalScale() * Vec3{0.5f, 3.0f, 1.0f});
     }},
    {"set base world",
     [](Transform& b, Transform&) { b.SetPosition(b.GetPosition() - Right * 2.0f); }},
    {"move arm",
     [](Transform&, Transform& a) { a.SetLocalPosition(a.GetLocalPosition() + Forward); }},
    {"turn arm",
     [](Transform&, Transform& a) { a.SetRotation(AngleAxis(-25.0f, Right) * a.GetRotation()); }},
};

TEST_F(TransformTest, CachedWorldPoseFollowsEveryAncestorChange) {
    // Reading the arm in between refreshes the middle of the chain but must
    // leave the hook below it stale.
    for (const bool readArmFirst : {false, true}) {
        for (const AncestorEdit& edit : AncestorEdits) {
            // Fills the hook's cache. Without it the hook might still be stale from the edit
            // before, and the edit under test would prove nothing.
            static_cast<void>(hook.GetPosition());
            edit.apply(base, arm);
            if (readArmFirst) {
                static_cast<void>(arm.GetPosition());
            }
            const std::string what = std::string{edit.what} + (readArmFirst ? ", arm read" : "");
            EXPECT_TRUE(VecNear(hook.GetPosition(), ChainPosition(hook))) << what;
            // Compared with the product of local rotations and not with the chain matrix, which
            // the uneven scales have sheared by now.
            EXPECT_TRUE(SameRotation(
                hook.GetRotation(),
                base.GetLocalRotation() * arm.GetLocalRotation() * hook.GetLocalRotation()))
                << what;
        }
    }
}

// Evenly scaled chains keep their world pose as position, rotation and one scale, and a
// write to a transform whose cache is fresh updates that cache in place. Each edit below
// lands on such a fresh transform in the middle of the chain; its own cached pose and
// matrix, and everything below it (an even child and an unevenly scaled grandchild), must
// still agree with the chain rebuilt from the local poses.
struct EvenChainEdit {
    const char* what;
    void (*apply)(Transform& boom);
};

const std::vector<EvenChainEdit> EvenChainEdits = {
    {"local position", [](Transform& b) { b.SetLocalPosition(b.GetLocalPosition() + Right); }},
    {"local rotation",
     [](Transform& b) { b.SetLocalRotation(AngleAxis(35.0f, Up) * b.GetLocalRotation()); }},
    {"world position",
     [](Transform& b) {
         b.SetPosition(b.GetPosition() + Vec3{1, -2, 3});
     }},
    {"world rotation",
     [](Transform& b) { b.SetRotation(AngleAxis(-50.0f, Right) * b.GetRotation()); }},
    {"world pose",
     [](Transform& b) {
         b.SetPositionAndRotation(b.GetPosition() - Forward * 2.0f,
                                  AngleAxis(70.0f, Forward) * b.GetRotation());
     }},
    {"even scale", [](Transform& b) { b.SetLocalScale(b.GetLocalScale() * 1.5f); }},
    {"uneven scale",
     [](Transform& b) {
         // Has to stay last: nothing puts the boom's scale back, so an edit after this one would
         // no longer meet an even chain.
         b.SetLocalScale({1.0f, 2.0f, 0.5f});
     }},
};

TEST_F(TransformTest, InPlaceUpdatesOfAnEvenChainLeaveNoStaleWorldValues) {
    Transform& mast = Create("Mast");
    Transform& boom = Create("Boom", &mast);
    Transform& block = Create("Block", &boom);
    Transform& net = Create("Net", &block);
    // Mast, boom and block are even, with a world scale of 2 x 0.5 x 1 = 1 at the block; the net
    // is the one uneven member below them.
    SetLocalPose(mast, {{4.0f, 1.0f, -2.0f}, {10.0f, 40.0f, 0.0f}, Vec3{2.0f}});
    SetLocalPose(boom, {{0.0f, 3.0f, 1.0f}, {0.0f, -30.0f, 20.0f}, Vec3{0.5f}});
    SetLocalPose(block, {{2.0f, 0.0f, 0.0f}, {15.0f, 0.0f, 0.0f}, Vec3{1.0f}});
    SetLocalPose(net, {{0.0f, -1.0f, 0.0f}, {0.0f, 25.0f, 0.0f}, {1.0f, 2.0f, 3.0f}});
    const Vec3 point{0.5f, -1.5f, 2.0f};
    for (const EvenChainEdit& edit : EvenChainEdits) {
        for (const Transform* t : {&boom, &block, &net}) {
            static_cast<void>(t->GetLocalToWorldMatrix());  // every cache fresh
        }
        // Changes the boom alone. Its parent the mast stays fresh, which is what lets the boom's
        // cache be updated in place.
        edit.apply(boom);
        for (const Transform* t : {&boom, &block, &net}) {
            const std::string what = std::string{edit.what} + ", " + t->GetSceneObject().GetName();
            // Rebuilt after the edit from local poses, so a world setter that updated its cache
            // but stored a wrong local pose also fails.
            const Mat4 expected = ChainMatrix(*t);
            const Mat4& matrix = t->GetLocalToWorldMatrix();
            // The w of each column is dropped, as the bottom row of such a matrix is 0, 0, 0, 1
            // whatever the pose.
            for (int column = 0; column < 4; ++column) {
                EXPECT_TRUE(VecNear(Vec3{matrix[column]}, Vec3{expected[column]})) << what;
            }
            // The same pose is read by several routes, since position, matrix and point
            // conversions may draw on different cached values and one could be left behind.
            EXPECT_TRUE(VecNear(t->GetPosition(), Vec3{expected[3]})) << what;
            EXPECT_TRUE(VecNear(t->TransformPoint(point), TransformPoint(expected, point))) << what;
            // Starts from a world point made by the rebuilt chain, so the inverse is tested on its
            // own and not against the forward conversion it belongs to.
            EXPECT_TRUE(VecNear(t->InverseTransformPoint(TransformPoint(expected, point)), point))
                << what;
        }
        EXPECT_TRUE(SameRotation(
            block.GetRotation(),
            mast.GetLocalRotation() * boom.GetLocalRotation() * block.GetLocalRotation()))
            << edit.what;
    }
}

TEST_F(TransformTest, CachedWorldPoseFollowsReparentingAndLaterAncestorMoves) {
    Transform& winch = Create("Winch");
    winch.SetLocalPosition({0.0f, 20.0f, 0.0f});
    // Fills the cache under the arm, so that the pose read after the move to the winch cannot be
    // right by being composed for the first time.
    static_cast<void>(hook.GetPosition());
    // The local pose is kept, so the world pose has to change. With the default the cached pose
    // would stay correct and a missed refresh would not show.
    hook.SetParent(&winch, false);
    EXPECT_TRUE(VecNear(hook.GetPosition(), ChainPosition(hook)));
    hook.SetParent(&arm, false);
    static_cast<void>(hook.GetPosition());
    // Two levels above the hook. The change only reaches it if coming back under the arm tied it
    // into the chain again.
    base.SetLocalPosition({0.0f, -50.0f, 0.0f});
    EXPECT_TRUE(VecNear(hook.GetPosition(), ChainPosition(hook)));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseByDefault) {
    Transform& winch = Create("Winch");
    // Turned but evenly scaled, so that the hook's rotation and scale can be kept. An unevenly
    // scaled parent could shear them into something a local pose cannot express.
    SetLocalPose(winch, {{-6.0f, 12.0f, 3.0f}, {0.0f, -70.0f, 25.0f}, Vec3{0.5f}});
    const Vec3 position = hook.GetPosition();
    const Quat rotation = hook.GetRotation();
    const Vec3 scale = hook.GetLossyScale();

    hook.SetParent(&winch);
    EXPECT_EQ(hook.GetParent(), &winch);
    // The hook was the arm's one child, so the old parent must have let go of it.
    EXPECT_EQ(arm.ChildCount(), 0);
    EXPECT_TRUE(VecNear(hook.GetPosition(), position));
    // Shows that the local pose was rewritten for the new parent, not merely that the cached world
    // position survived.
    EXPECT_TRUE(VecNear(ChainPosition(hook), position));
    EXPECT_TRUE(SameRotation(hook.GetRotation(), rotation));
    EXPECT_TRUE(VecNear(hook.GetLossyScale(), scale));

    hook.SetParent(nullptr);
    EXPECT_EQ(hook.GetParent(), nullptr);
    EXPECT_EQ(winch.ChildCount(), 0);
    // An object taken out of its parent joins the end of the scene's top level.
    EXPECT_EQ(scene.Roots().back(), &hook);
    // Without a parent the local pose is the world pose, so the values saved before the first move
    // turn up here directly.
    EXPECT_TRUE(VecNear(hook.GetLocalPosition(), position));
    EXPECT_TRUE(SameRotation(hook.GetLocalRotation(), rotation));
    EXPECT_TRUE(VecNear(hook.GetLossyScale(), scale));
}

TEST_F(TransformTest, SetParentCanKeepTheLocalPoseInstead) {
    Transform& winch = Create("Winch");
    SetLocalPose(winch, {{-6.0f, 12.0f, 3.0f}, {0.0f, -70.0f, 25.0f}, Vec3{0.5f}});
    const Vec3 localPosition = hook.GetLocalPosition();
    const Quat localRotation = hook.GetLocalRotation();
    // Fills the cache with the pose under the arm, which must not outlive the move.
    static_cast<void>(hook.GetPosition());

    hook.SetParent(&winch, false);
    EXPECT_TRUE(VecNear(hook.GetLocalPosition(), localPosition));
    // The hook now stands where the winch puts the unchanged local position, wherever it was in
    // the world before.
    EXPECT_TRUE(VecNear(hook.GetPosition(), winch.TransformPoint(localPosition)));
    EXPECT_TRUE(SameRotation(hook.GetRotation(), winch.GetRotation() * localRotation));

    hook.SetParent(nullptr, false);
    EXPECT_EQ(scene.Roots().back(), &hook);
    EXPECT_TRUE(VecNear(hook.GetPosition(), localPosition));
    EXPECT_TRUE(SameRotation(hook.GetRotation(), localRotation));
    // At the top nothing scales the hook any more, so its lossy scale is the local one given by
    // the fixture.
    EXPECT_TRUE(VecNear(hook.GetLossyScale(), {1.0f, 2.0f, 0.5f}));
}

// The world up must not lie along the line from one point to the other, or no direction is left to
// choose the head's up from.
struct LookCase {
    Vec3 from;
    Vec3 target;
    Vec3 worldUp;
};

TEST_F(TransformTest, LookAtFacesTheTargetWithUpOnTheWorldUpSide) {
    // The fourth case looks exactly the opposite way to the first, a half turn. The last one takes
    // Right as its up while the target lies mostly above.
    const std::vector<LookCase> cases = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, Up},
        {{1.0f, 2.0f, 3.0f}, {-4.0f, 7.0f, 1.0f}, Up},
        {{0.0f, 5.0f, 0.0f}, {3.0f, -20.0f, 4.0f}, Up},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -10.0f}, Up},
        {{2.0f, 2.0f, 2.0f}, {2.0f, 9.0f, 5.0f}, Right},
    };
    // The head sits under the whole crane, so its parents' turns must be undone.
    Transform& head = Create("Head", &base);
    for (const LookCase& c : cases) {
        head.SetPosition(c.from);
        head.LookAt(c.target, c.worldUp);
        const Vec3 toTarget = glm::normalize(c.target - c.from);
        EXPECT_TRUE(VecNear(head.Forward(), toTarget)) << c.target.x << " " << c.target.z;
        // On the same side and not equal: a head looking up or down has to tilt its up away from
        // the world's.
        EXPECT_GT(glm::dot(head.Up(), c.worldUp), 0.0f);
        EXPECT_NEAR(glm::dot(head.Up(), toTarget), 0.0f, Tolerance);
        // A right axis level with respect to the world up is what rules out roll. Facing the
        // target alone would allow any turn about the line of sight.
        EXPECT_NEAR(glm::dot(head.Right(), c.worldUp), 0.0f, Tolerance) << "rolled";
        EXPECT_TRUE(VecNear(head.GetPosition(), c.from)) << "turning moved it";
    }

    Transform& target = Create("Target");
    target.SetPosition({-8.0f, 1.0f, 30.0f});
    head.LookAt(target);
    EXPECT_TRUE(VecNear(head.Forward(), glm::normalize(target.GetPosition() - head.GetPosition())));

    const Quat before = head.GetRotation();
    // There is no direction from a point to itself, and normalising a zero vector would spoil the
    // rotation, so the old one must stay.
    head.LookAt(head.GetPosition());
    EXPECT_TRUE(SameRotation(head.GetRotation(), before)) << "looking at itself turns nothing";
}

TEST_F(TransformTest, EulerAnglesRoundTripInWorldAndLocalSpace) {
    const std::vector<Vec3> angles = {
        {0.0f, 0.0f, 0.0f},       {30.0f, 45.0f, 60.0f},   {-30.0f, 200.0f, 10.0f},
        {80.0f, -170.0f, -45.0f}, {10.0f, 370.0f, 350.0f}, {-89.0f, 90.0f, 179.0f},
    };
    for (const Vec3& e : angles) {
        hook.SetEulerAngles(e);
        // The rotation is compared as well, so that a setter and getter sharing the same wrong
        // order of axes cannot cancel out.
        EXPECT_TRUE(SameAngles(hook.GetEulerAngles(), e));
        EXPECT_TRUE(SameRotation(hook.GetRotation(), EulerDegrees(e)));

        hook.SetLocalEulerAngles(e);
        EXPECT_TRUE(SameAngles(hook.GetLocalEulerAngles(), e));
        // Local angles are applied within the arm's turn, so the arm's world rotation goes on the
        // left.
        EXPECT_TRUE(SameRotation(hook.GetRotation(), arm.GetRotation() * EulerDegrees(e)));
    }
}

TEST_F(TransformTest, ChildrenKeepTheOrderTheyJoinedIn) {
    Transform& squad = Create("Squad");
    Transform& alpha = Create("Alpha", &squad);
    Transform& bravo = Create("Bravo", &squad);
    Transform& charlie = Create("Charlie", &squad);
    EXPECT_THAT(Names(squad.Children()), ElementsAre("Alpha", "Bravo", "Charlie"));
    EXPECT_EQ(&squad.GetChild(1), &bravo);

    // Leaves and comes back, which puts Bravo behind Charlie: joining always adds at the end.
    bravo.SetParent(&base);
    bravo.SetParent(&squad);
    EXPECT_THAT(Names(squad.Children()), ElementsAre("Alpha", "Charlie", "Bravo"));
    // Alpha is already a child here. Setting the same parent again must not count as joining, or
    // Alpha would go to the end.
    alpha.SetParent(&squad);
    EXPECT_THAT(Names(squad.Children()), ElementsAre("Alpha", "Charlie", "Bravo"));

    EXPECT_TRUE(charlie.IsChildOf(squad));
    // A transform counts as a child of itself, so callers that want strict descendants must rule
    // out equality themselves.
    EXPECT_TRUE(charlie.IsChildOf(charlie));
    EXPECT_FALSE(squad.IsChildOf(charlie));
    // Holds across levels, the hook being the base's grandchild.
    EXPECT_TRUE(hook.IsChildOf(base));
    EXPECT_FALSE(hook.IsChildOf(squad));
}

TEST_F(TransformTest, FindFollowsNamePathsAndGetPathJoinsTheChain) {
    Transform& route = Create("Route");
    Transform& first = Create("Waypoint 1", &route);
    Transform& second = Create("Waypoint 2", &route);
    Transform& marker = Create("Marker", &first);
    // Made after the other one of the same name, so the lookup below has a real choice between
    // two.
    Create("Waypoint 2", &route);

    EXPECT_EQ(route.Find("Waypoint 1"), &first);
    EXPECT_EQ(route.Find("Waypoint 2"), &second) << "the first of equal names wins";
    EXPECT_EQ(route.Find("Waypoint 1/Marker"), &marker);
    EXPECT_EQ(first.Find("Marker"), &marker);
    EXPECT_EQ(route.Find("Marker"), nullptr) << "only direct children match a name";
    // The marker hangs under Waypoint 1, so the path fails at its second name and gives null.
    EXPECT_EQ(route.Find("Waypoint 2/Marker"), nullptr);
    EXPECT_EQ(route.Find("Missing/Marker"), nullptr);
    // The start of a name is not a match; whole names are compared.
    EXPECT_EQ(route.Find("Waypoint"), nullptr);

    EXPECT_EQ(route.GetPath(), "Route");
    // The path begins with the root's own name, while Find starts below the transform it is called
    // on. The result can therefore not be given back to the root's Find as it stands.
    EXPECT_EQ(marker.GetPath(), "Route/Waypoint 1/Marker");
    EXPECT_EQ(hook.GetPath(), "Base/Arm/Hook");
}

TEST_F(TransformTest, DetachChildrenMovesThemToTheTopInOrderKeepingTheirWorldPose) {
    Transform& counterweight = Create("Counterweight", &arm);
    Transform& lamp = Create("Lamp", &arm);
    SetLocalPose(lamp, {{0.0f, 4.0f, 1.0f}, {0.0f, 0.0f, 30.0f}, Vec3{1.0f}});
    // In the order they joined the arm, the hook having come first in the fixture. The roots
    // checked below must keep this order.
    const std::vector<Transform*> children = {&hook, &counterweight, &lamp};
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    for (const Transform* child : children) {
        // Taken before detaching, while the arm and base still move, turn and stretch the
        // children.
        positions.push_back(child->GetPosition());
        rotations.push_back(child->GetRotation());
    }

    arm.DetachChildren();
    EXPECT_EQ(arm.ChildCount(), 0);
    // The base was the only root until now, so the detached children follow it.
    EXPECT_THAT(Names(scene.Roots()), ElementsAre("Base", "Hook", "Counterweight", "Lamp"));
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->GetParent(), nullptr);
        EXPECT_TRUE(VecNear(children[i]->GetPosition(), positions[i])) << i;
        EXPECT_TRUE(SameRotation(children[i]->GetRotation(), rotations[i])) << i;
    }
}

#ifdef NDEBUG
// Debug builds stop at an assert instead; release builds must leave the
// hierarchy untouched.
TEST_F(TransformTest, RefusesToParentAnObjectUnderItselfOrItsDescendants) {
    // Read before the refused calls, so that a change to the local pose made ahead of the refusal
    // would show at the end.
    const Vec3 position = base.GetPosition();
    // The hook is two levels below the base, so looking at direct children is not enough to find
    // the loop.
    base.SetParent(&hook);
    base.SetParent(&base);
    // The variant that keeps the local pose must refuse too.
    arm.SetParent(&hook, false);
    EXPECT_EQ(base.GetParent(), nullptr);
    EXPECT_EQ(arm.GetParent(), &base);
    EXPECT_EQ(hook.GetParent(), &arm);
    EXPECT_EQ(hook.ChildCount(), 0);
    EXPECT_THAT(Names(scene.Roots()), ElementsAre("Base"));
    EXPECT_TRUE(VecNear(base.GetPosition(), position));
}
#endif

}  // namespace
