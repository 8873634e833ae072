#include "platform/physics/BulletBridge.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsCeilings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace Platform {
namespace {

// Ladder links and hands need more solver passes than the world's default.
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
        _state->world.removeConstraint(constraint.get());
        constraint.reset();
    }
    std::erase(_state->joints, &joint);
}

void PhysicsWorld::BuildPendingJoints() {
    for (Joint* joint : _state->joints) {
        auto& constraint = joint->State().constraint;
        if (constraint) {
            continue;
        }
        btRigidBody* a = BulletBodyOf(joint->GetSceneObject().GetComponent<RigidBody>());
        RigidBody* connected = joint->ConnectedBody();
        btRigidBody* b = BulletBodyOf(connected);
        if (!a || (connected && !b)) {
            continue;
        }
        constraint = joint->GetKind() == Joint::Kind::Hinge
                         ? MakeHinge(static_cast<const HingeJoint&>(*joint), *a, b)
                         : MakeFixed(*a, b);
        for (btRigidBody* body : {a, b}) {
            if (body && !body->isStaticOrKinematicObject()) {
                body->setActivationState(DISABLE_DEACTIVATION);
            }
        }
        _state->world.addConstraint(constraint.get(), true);
    }
}

void PhysicsWorld::ReleaseJointsOf(const RigidBody& body) {
    const btRigidBody* bullet = BulletBodyOf(&body);
    for (Joint* joint : _state->joints) {
        auto& constraint = joint->State().constraint;
        if (constraint &&
            (&constraint->getRigidBodyA() == bullet || &constraint->getRigidBodyB() == bullet)) {
            _state->world.removeConstraint(constraint.get());
            constraint.reset();
        }
    }
}

}  // namespace Platform
