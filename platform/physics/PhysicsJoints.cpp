#include "platform/physics/BulletBridge.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsCeilings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {
namespace {

// Ladder links, hands and ragdoll chains need more solver passes than the
// world's default.
constexpr int JointSolverIterations = 40;

std::unique_ptr<btTypedConstraint> MakeHinge(const HingeJoint& joint, btRigidBody& a,
                                             btRigidBody* b) {
    const Transform& transform = joint.GetTransform();
    const btTransform& poseA = a.getWorldTransform();
    const btVector3 pivot = ToBullet(transform.TransformPoint(joint.Anchor()));
    const btVector3 pivotInA = poseA.inverse() * pivot;
    const btVector3 axisInA = ToBullet(Normalize(joint.Axis()));
    std::unique_ptr<btHingeConstraint> hinge;
    if (b) {
        const btTransform& poseB = b->getWorldTransform();
        const btVector3 axisInB = poseB.getBasis().transpose() * (poseA.getBasis() * axisInA);
        hinge = std::make_unique<btHingeConstraint>(a, *b, pivotInA, poseB.inverse() * pivot,
                                                    axisInA, axisInB);
    } else {
        hinge = std::make_unique<btHingeConstraint>(a, pivotInA, axisInA);
    }
    if (joint.UseLimits()) {
        // Limits count from the angle the hinge takes hold at, whatever its frames say.
        const btScalar start = hinge->getHingeAngle(
            a.getWorldTransform(),
            b ? b->getWorldTransform() : btTypedConstraint::getFixedBody().getWorldTransform());
        hinge->setLimit(start + joint.Limits().x * Deg2Rad, start + joint.Limits().y * Deg2Rad);
    }
    hinge->setOverrideNumSolverIterations(JointSolverIterations);
    return hinge;
}

std::unique_ptr<btTypedConstraint> MakeFixed(btRigidBody& a, btRigidBody* b) {
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    const btTransform frameInB = other.getWorldTransform().inverse() * a.getWorldTransform();
    auto fixed =
        std::make_unique<btFixedConstraint>(a, other, btTransform::getIdentity(), frameInB);
    fixed->setOverrideNumSolverIterations(JointSolverIterations);
    return fixed;
}

// The cone-twist frame in the object's space: twist along x (Bullet's
// convention), y toward the object's up, or its forward where the axis lies
// within 45 degrees of up or down.
btMatrix3x3 ConeTwistBasis(Vec3 axis) {
    Vec3 x = Normalize(axis);
    if (x == Vec3{0.0f}) {
        x = Up;  // the field refuses a zero axis; code that passes one gets the default
    }
    const Vec3 reference = std::abs(x.y) > 0.70710678f ? Forward : Up;
    const Vec3 y = Normalize(reference - glm::dot(reference, x) * x);
    const Vec3 z = glm::cross(x, y);
    return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}

std::unique_ptr<btTypedConstraint> MakeConeTwist(const ConeTwistJoint& joint, btRigidBody& a,
                                                 btRigidBody* b) {
    const btTransform& poseA = a.getWorldTransform();
    const btVector3 pivot = ToBullet(joint.GetTransform().TransformPoint(joint.Anchor()));
    const btTransform frameInA{ConeTwistBasis(joint.Axis()), poseA.inverse() * pivot};
    // The frames meet now, so the pose at hold is the middle of every limit.
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    const btTransform frameInB = other.getWorldTransform().inverse() * poseA * frameInA;
    auto cone = std::make_unique<btConeTwistConstraint>(a, other, frameInA, frameInB);
    cone->setLimit(joint.SwingLimit1() * Deg2Rad, joint.SwingLimit2() * Deg2Rad,
                   joint.TwistLimit() * Deg2Rad, joint.Softness(), joint.BiasFactor(),
                   joint.RelaxationFactor());
    cone->setOverrideNumSolverIterations(JointSolverIterations);
    return cone;
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a,
                                                  btRigidBody* b) {
    switch (joint.GetKind()) {
        case Joint::Kind::Hinge:
            return MakeHinge(static_cast<const HingeJoint&>(joint), a, b);
        case Joint::Kind::ConeTwist:
            return MakeConeTwist(static_cast<const ConeTwistJoint&>(joint), a, b);
        case Joint::Kind::Fixed:
            break;
    }
    return MakeFixed(a, b);
}

// The joint's frame on each body, as the constraint holds them.
std::pair<btTransform, btTransform> FramesOf(const btTypedConstraint& constraint,
                                             Joint::Kind kind) {
    switch (kind) {
        case Joint::Kind::Hinge: {
            const auto& hinge = static_cast<const btHingeConstraint&>(constraint);
            return {hinge.getAFrame(), hinge.getBFrame()};
        }
        case Joint::Kind::ConeTwist: {
            const auto& cone = static_cast<const btConeTwistConstraint&>(constraint);
            return {cone.getAFrame(), cone.getBFrame()};
        }
        case Joint::Kind::Fixed:
            break;
    }
    const auto& fixed = static_cast<const btGeneric6DofSpring2Constraint&>(constraint);
    return {fixed.getFrameOffsetA(), fixed.getFrameOffsetB()};
}

// The broadphase pairs objects only as they move, and never paired these two while the
// joint kept them apart; once it lets go they are paired as if they had just met.
void PairAgain(WorldState& state, btTypedConstraint& released) {
    auto* a = static_cast<btDbvtProxy*>(released.getRigidBodyA().getBroadphaseHandle());
    auto* b = static_cast<btDbvtProxy*>(released.getRigidBodyB().getBroadphaseHandle());
    if (a && b && Intersect(a->leaf->volume, b->leaf->volume)) {
        state.world.getPairCache()->addOverlappingPair(a, b);
    }
}

// A joint that takes hold of bodies, or lets go of them, sets them moving; they fall
// asleep again once they are still.
void WakeBoth(btTypedConstraint& constraint) {
    constraint.getRigidBodyA().activate(true);
    constraint.getRigidBodyB().activate(true);
}

void Release(WorldState& state, std::unique_ptr<btTypedConstraint>& constraint) {
    WakeBoth(*constraint);
    state.world.removeConstraint(constraint.get());
    PairAgain(state, *constraint);
    constraint.reset();
}

btRigidBody* BulletBodyOf(const RigidBody* body) {
    return body && body->State() ? body->State()->body.get() : nullptr;
}

}  // namespace

void PhysicsWorld::AddJoint(Joint& joint) {
    WorldState& state = State();  // made here on first use
    if (HasRoom(JointCeiling, state.joints.size(), joint, state.jointCeilingReported)) {
        state.joints.push_back(&joint);
    }
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    if (auto& constraint = joint.State().constraint) {
        Release(*_state, constraint);
    }
    std::erase(_state->joints, &joint);
}

void PhysicsWorld::BuildPendingJoints() {
    for (Joint* joint : _state->joints) {
        auto& constraint = joint->State().constraint;
        if (constraint) {
            continue;
        }
        RigidBody* own = joint->GetSceneObject().GetComponent<RigidBody>();
        btRigidBody* a = BulletBodyOf(own);
        RigidBody* connected = joint->ConnectedBody();
        btRigidBody* b = BulletBodyOf(connected);
        if (!a || (connected && !b)) {
            continue;
        }
        // Where the scene has them now, so a body placed by code since its
        // last step is held there rather than pulled back to its old pose.
        SyncBody(*own);
        if (connected) {
            SyncBody(*connected);
        }
        constraint = MakeConstraint(*joint, *a, b);
        const auto [frameA, frameB] = FramesOf(*constraint, joint->GetKind());
        joint->State().pivotInA = frameA.getOrigin();
        joint->State().pivotInB = frameB.getOrigin();
        WakeBoth(*constraint);
        _state->world.addConstraint(constraint.get(), true);
    }
}

void PhysicsWorld::ReleaseJointsOf(const RigidBody& body) {
    const btRigidBody* bullet = BulletBodyOf(&body);
    for (Joint* joint : _state->joints) {
        auto& constraint = joint->State().constraint;
        if (constraint &&
            (&constraint->getRigidBodyA() == bullet || &constraint->getRigidBodyB() == bullet)) {
            Release(*_state, constraint);
        }
    }
}

}  // namespace Platform
