#include "platform/physics/JointProjection.h"

#include "platform/physics/BulletBridge.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Platform {
namespace {

// Gauss-Seidel sweeps over the joints, forward and back in turn, so a correction
// travels the whole of a chain (a ragdoll is six joints from hand to foot) each time.
constexpr int Passes = 4;
// Gaps closer than this are left to the solver.
constexpr btScalar Slop = 1e-4f;
// A pass never moves a pivot further than this, so a joint torn wide open by bad data
// eases back instead of snapping its bodies across the scene.
constexpr btScalar MaxCorrection = 0.2f;

void Shift(btRigidBody& body, const btVector3& by) {
    btTransform pose = body.getWorldTransform();
    pose.setOrigin(pose.getOrigin() + by);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
}

// From the pivot on A to the pivot on B, in the world.
btVector3 GapOf(const btTypedConstraint& constraint, const JointState& joint) {
    const btTransform& a = constraint.getRigidBodyA().getWorldTransform();
    const btTransform& b = constraint.getRigidBodyB().getWorldTransform();
    return b * joint.pivotInB - a * joint.pivotInA;
}

bool Moves(const btRigidBody& body) { return body.getInvMass() > 0.0f && body.isActive(); }

// How readily the body moves to close a gap: not at all when it is kinematic, static or
// asleep.
btScalar GiveOf(const btRigidBody& body) { return Moves(body) ? body.getInvMass() : 0.0f; }

// The joint's constraint while it holds two bodies of which one can move.
btTypedConstraint* Working(const Joint& joint) {
    btTypedConstraint* constraint = joint.State().constraint.get();
    if (!constraint || !constraint->isEnabled() ||
        !(Moves(constraint->getRigidBodyA()) || Moves(constraint->getRigidBodyB()))) {
        return nullptr;
    }
    return constraint;
}

void ClosePivot(const Joint* joint) {
    btTypedConstraint* constraint = Working(*joint);
    if (!constraint) {
        return;
    }
    btVector3 gap = GapOf(*constraint, joint->State());
    const btScalar length = gap.length();
    if (length < Slop) {
        return;
    }
    if (length > MaxCorrection) {
        gap *= MaxCorrection / length;
    }
    btRigidBody& a = constraint->getRigidBodyA();
    btRigidBody& b = constraint->getRigidBodyB();
    // Shared by mass, the lighter body moving more. Only ever a shift: turning bodies to
    // close a pivot would fight the turn limits of hinges and fixed joints.
    const btScalar giveA = GiveOf(a);
    const btScalar giveB = GiveOf(b);
    const btVector3 push = gap / (giveA + giveB);
    Shift(a, push * giveA);
    Shift(b, -push * giveB);
}

// Bodies of ours carry the grip that last moved them; Bullet's shared fixed body is
// never ours and never moves.
bool CarriedBy(const btRigidBody& body, unsigned mark) {
    const auto* owner = static_cast<const RigidBody*>(body.getUserPointer());
    return owner && owner->State()->gripMark == mark;
}

// Which working joints touch each body, by their place in the joint list, so a walk
// from a grip looks only at the joints of bodies it reaches. Remade every step into
// lists that keep their room, so a steady step allocates nothing.
void ListJointsOfBodies(WorldState& state) {
    for (const RigidBody* body : state.bodies) {
        body->State()->walkJoints.clear();
    }
    const int count = static_cast<int>(state.joints.size());
    for (int i = 0; i < count; ++i) {
        const btTypedConstraint* constraint = Working(*state.joints[static_cast<std::size_t>(i)]);
        if (!constraint) {
            continue;
        }
        for (const btRigidBody* end :
             {&constraint->getRigidBodyA(), &constraint->getRigidBodyB()}) {
            if (const auto* owner = static_cast<const RigidBody*>(end->getUserPointer())) {
                owner->State()->walkJoints.push_back(i);
            }
        }
    }
    // Each joint is queued at most once from each of its two ends.
    state.walkThisSweep.reserve(2 * state.joints.size());
    state.walkNextSweep.reserve(2 * state.joints.size());
}

void Queue(std::vector<int>& sweep, int joint) {
    sweep.push_back(joint);
    std::push_heap(sweep.begin(), sweep.end(), std::greater<>{});
}

int TakeFirst(std::vector<int>& sweep) {
    std::pop_heap(sweep.begin(), sweep.end(), std::greater<>{});
    const int joint = sweep.back();
    sweep.pop_back();
    return joint;
}

// Moves `held` by `shift`, then walks out from it along the joints, up to bodies that
// never move, setting each body it reaches on the pivot of the body it came from: the
// whole hanging body comes onto its grip with every joint on the way closed.
// The walk goes as sweeps over the joint list in its order would, each sweep carrying
// what the one before reached, but visits only joints of bodies just carried: one
// further along the list in this sweep, one before it in the next.
void ShiftHangingBody(WorldState& state, btRigidBody& held, const btVector3& shift) {
    const unsigned mark = ++state.gripCount;
    std::vector<int>& thisSweep = state.walkThisSweep;
    std::vector<int>& nextSweep = state.walkNextSweep;
    thisSweep.clear();
    nextSweep.clear();
    int reached = -1;  // the place in the list this sweep has got to
    const auto carry = [&](btRigidBody& body, const btVector3& by) {
        BodyState& carried = *static_cast<RigidBody*>(body.getUserPointer())->State();
        carried.gripMark = mark;
        Shift(body, by);
        for (const int joint : carried.walkJoints) {
            Queue(joint > reached ? thisSweep : nextSweep, joint);
        }
    };
    carry(held, shift);
    while (!thisSweep.empty()) {
        reached = TakeFirst(thisSweep);
        const JointState& joint = state.joints[static_cast<std::size_t>(reached)]->State();
        btTypedConstraint& constraint = *joint.constraint;
        btRigidBody& a = constraint.getRigidBodyA();
        btRigidBody& b = constraint.getRigidBodyB();
        const btVector3 gap = GapOf(constraint, joint);
        if (Moves(b) && CarriedBy(a, mark) && !CarriedBy(b, mark)) {
            carry(b, -gap);
        } else if (Moves(a) && CarriedBy(b, mark) && !CarriedBy(a, mark)) {
            carry(a, gap);
        }
        if (thisSweep.empty()) {
            std::swap(thisSweep, nextSweep);
            reached = -1;
        }
    }
}

// A joint to something that never gives (a hand's grip on its anchor, a ladder's top
// link on the helicopter) closes last, by moving all that hangs from it.
void CloseGrips(WorldState& state) {
    for (const Joint* joint : state.joints) {
        btTypedConstraint* constraint = Working(*joint);
        if (!constraint) {
            continue;
        }
        btRigidBody& a = constraint->getRigidBodyA();
        btRigidBody& b = constraint->getRigidBodyB();
        const btVector3 gap = GapOf(*constraint, joint->State());
        if (!Moves(a) && a.getInvMass() == 0.0f) {
            ShiftHangingBody(state, b, -gap);
        } else if (!Moves(b) && b.getInvMass() == 0.0f) {
            ShiftHangingBody(state, a, gap);
        }
    }
}

}  // namespace

void CloseJointPivots(WorldState& state) {
    if (state.joints.empty()) {
        return;
    }
    ListJointsOfBodies(state);
    for (int pass = 0; pass < Passes; ++pass) {
        if (pass % 2 == 0) {
            std::for_each(state.joints.begin(), state.joints.end(), ClosePivot);
        } else {
            std::for_each(state.joints.rbegin(), state.joints.rend(), ClosePivot);
        }
    }
    CloseGrips(state);
    // Queries before the next step see the bodies where they now are.
    for (const RigidBody* body : state.bodies) {
        btRigidBody& moved = *body->State()->body;
        if (Moves(moved)) {
            state.world.updateSingleAabb(&moved);
        }
    }
}

}  // namespace Platform
