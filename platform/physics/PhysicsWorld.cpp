/*
 * Keeps a Bullet world and the scene's transforms in agreement around each fixed step. Poses and
 * layers changed by code go into Bullet first, then one step runs, then the poses of the bodies it
 * moved go back to their objects. Each side's last agreed pose is kept as the synced position and
 * rotation, and a difference from it is what marks a move by code. A collider in the simulation is
 * either part of one body's shape or a static object of its own, and adding or removing bodies and
 * colliders passes it between the two. Shape, mass and kinematic changes all go through one
 * rebuild of the body.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/diagnostics/DebugLog.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionGroup.h"
#include "platform/physics/JointProjection.h"
#include "platform/physics/PhysicsCeilings.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <string>
#include <utility>

namespace Platform {
namespace {

// Bodies asleep on a joint to a body that moves must wake: the world wakes what a
// moving body touches, but not what hangs from it.
void WakeJointPartners(btRigidBody& body) {
    for (int i = 0; i < body.getNumConstraintRefs(); ++i) {
        btTypedConstraint& joint = *body.getConstraintRef(i);
        // A joint names its bodies only as A and B, so the one that is not `body` is the partner.
        // Only direct partners are woken here, not those further down a chain.
        btRigidBody& other =
            &joint.getRigidBodyA() == &body ? joint.getRigidBodyB() : joint.getRigidBodyA();
        if (!other.isActive() && joint.isEnabled()) {
            other.activate(true);
        }
    }
}

// Kinematic bodies stay at their old pose through the step and carry the
// velocity of their move, so what hangs from them does not trail behind.
void SetKinematicVelocities(btDynamicsWorld* world, btScalar step) {
    // Bullet calls this before the tick is solved, with the WorldState given as user info in the
    // WorldState constructor. A target 0.1 units ahead with a step of 1/120 s gives a speed of 12
    // units a second.
    auto& state = *static_cast<WorldState*>(world->getWorldUserInfo());
    for (RigidBody* body : state.bodies) {
        BodyState& b = *body->State();
        if (!b.hasTarget || !body->IsKinematic()) {
            continue;
        }
        btVector3 linear;
        btVector3 angular;
        btTransformUtil::calculateVelocity(b.body->getWorldTransform(), b.target, step, linear,
                                           angular);
        b.body->setLinearVelocity(linear);
        b.body->setAngularVelocity(angular);
        // A target equal to the present pose gives zero velocity, so holding a kinematic body
        // still does not keep its partners awake.
        if (!linear.isZero() || !angular.isZero()) {
            WakeJointPartners(*b.body);
        }
    }
}

btTransform WorldPose(const Transform& transform) {
    return ToBullet(transform.GetPosition(), transform.GetRotation());
}

// Both poses are set because Bullet works out a kinematic body's velocity from the gap between
// them; a jump that set only the world pose would count as motion.
void Place(btCollisionObject& object, const btTransform& pose) {
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
}

// A root has depth 0 and its child depth 1. AddBody sorts the bodies by this.
int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.GetParent(); t; t = t->GetParent()) {
        ++depth;
    }
    return depth;
}

// The body's own shape when its one collider lies on the body's origin, unturned;
// otherwise the compound of all of them.
btCollisionShape& CollisionShapeOf(RigidBody& body) {
    // RebuildBody fills the compound even when the lone shape is returned, so either one is
    // current. The lone shape carries no offset of its own, hence the demand for the same object
    // and a zero centre. With no colliders the result is an empty compound.
    BodyState& b = *body.State();
    if (b.colliders.size() == 1) {
        const Collider& only = *b.colliders.front();
        if (&only.GetSceneObject() == &body.GetSceneObject() && only.Center() == Vec3{0.0f}) {
            return *only.State()->shape;
        }
    }
    return b.compound;
}

// A body's group id rides on its Bullet object, where the pair filter reads it;
// stand-alone colliders keep Bullet's -1 and, like 0, are in no group.
int GroupIdOf(const RigidBody& body) {
    const auto* group = body.GetSceneObject().GetComponentInParent<CollisionGroup>();
    return group ? group->Id() : 0;
}

// Ids 3 and 5 are kept apart; 3 and 3 are not, nor are 3 and 0 or 3 and -1.
bool InOtherGroups(const btCollisionObject& a, const btCollisionObject& b) {
    const int groupA = a.getUserIndex2();
    const int groupB = b.getUserIndex2();
    return groupA > 0 && groupB > 0 && groupA != groupB;
}

// The rest of the list keeps its order, which the parents-first list of bodies depends on. An item
// that is not in the list changes nothing.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

// Decides whether two overlapping boxes become a pair at all. The layer bits must agree in both
// directions, so one side refusing is enough to drop the pair.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    // Neither object can be pushed by the other, so there would be no contact to solve.
    if (objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject()) {
        return false;
    }
    if (InOtherGroups(*objectA, *objectB)) {
        return false;
    }
    // Bullet keeps pairs to be ignored, such as bodies linked by a joint added with their
    // collisions off, on the objects themselves. Asking both here keeps such pairs out of the pair
    // cache.
    return objectA->checkCollideWith(objectB) && objectB->checkCollideWith(objectA);
}

WorldState::WorldState() {
    // Set before any object is added, so no pair enters the cache unfiltered.
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.getSolverInfo().m_numIterations = 20;
    // The share of a joint's error the solver aims to take out in one step: at 0.5, a gap of 0.02
    // is corrected by about 0.01.
    world.getSolverInfo().m_erp = 0.5f;
    // The last argument makes this a callback before the tick; after it, the velocities would come
    // too late for the joints and contacts of that step.
    world.setInternalTickCallback(SetKinematicVelocities, this, true);
    probe.setCollisionShape(&probeSphere);
}

// The scene is held by reference and is used again by the destructor, so it must outlive this
// object.
PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene) { scene.AddSystem(*this); }

PhysicsWorld::~PhysicsWorld() { _scene.RemoveSystem(*this); }

PhysicsWorld& PhysicsWorld::Of(Scene& scene) { return scene.GetPhysics(); }

// Made on first use: most scenes of the tools and tests never simulate.
WorldState& PhysicsWorld::State() {
    // AddBody and AttachStandAlone come through here, so the methods that work on a body or
    // collider already added can use `_state` directly.
    if (!_state) {
        _state = std::make_unique<WorldState>();
    }
    return *_state;
}

void PhysicsWorld::OnPhysicsStepBegin() {
    if (_state) {
        SyncBeforeStep();
    }
}

void PhysicsWorld::OnPhysicsSimulate(float step) {
    if (!_state) {
        return;
    }
    SyncBeforeStep();
    // With zero substeps allowed, Bullet advances once by exactly `step` and carries no leftover
    // time over to the next call.
    _state->world.stepSimulation(step, 0, step);
    SyncAfterStep();
}

void PhysicsWorld::SyncBeforeStep() {
    BuildPendingJoints();
    // Parents come first in this list, so a child body is compared after any pending jump of its
    // parent has carried it along. Stand-alone colliders follow for the same reason: a trigger may
    // sit on a body's object.
    for (RigidBody* body : _state->bodies) {
        SyncBody(*body);
    }
    for (Collider* collider : _state->standAlone) {
        SyncStandAlone(*collider);
    }
}

// Kinematic bodies reach their targets first, so the joints close on where they end
// the step rather than where they started it.
void PhysicsWorld::SyncAfterStep() {
    for (RigidBody* body : _state->bodies) {
        BodyState& b = *body->State();
        if (b.hasTarget) {
            Place(*b.body, b.target);
            _state->world.updateSingleAabb(b.body.get());
        }
    }
    CloseJointPivots(*_state);
    for (RigidBody* body : _state->bodies) {
        // The exchange below consumes the target whatever the other tests say. A kinematic body
        // that had a target is therefore written back once, while static bodies and kinematic ones
        // without a target are passed over.
        BodyState& b = *body->State();
        // Asleep, nothing moved it. A body the world has dropped from the simulation
        // (it does so when a pose blows up) is still read, to be put back.
        if (!std::exchange(b.hasTarget, false) &&
            (!body->IsDynamic() || b.body->getActivationState() == ISLAND_SLEEPING)) {
            continue;
        }
        // Read once: turning the basis back into a rotation is the dearest part.
        const btTransform& pose = b.body->getWorldTransform();
        const Vec3 position = ToVec3(pose.getOrigin());
        const Quat rotation = ToQuat(pose.getRotation());
        if (!HoldIfNonFinite(*body, position, rotation)) {
            WriteBack(*body, position, rotation);
        }
    }
    // Triggers on or below a body moved with it in the write-back, so their Bullet objects have to
    // catch up.
    for (Collider* collider : _state->standAlone) {
        SyncStandAlone(*collider);
    }
}

void PhysicsWorld::WriteBack(RigidBody& body, Vec3 position, Quat rotation) {
    BodyState& b = *body.State();
    Transform& transform = body.GetTransform();
    transform.SetPositionAndRotation(position, rotation);
    // Read back from the transform rather than taken from the arguments, since the round trip
    // through a parent can change the last digits. SyncBody compares exactly and would take that
    // rounding for a move by code, placing and waking the body again.
    b.syncedPosition = transform.GetPosition();
    b.syncedRotation = transform.GetRotation();
}

// A body the solver has blown up (NaN or infinity) goes back, at rest, to the last pose
// it had in the scene, before it can pull its joints and contacts along.
bool PhysicsWorld::HoldIfNonFinite(RigidBody& body, Vec3 position, Quat rotation) {
    // The tests stop at the first value refused; only a body with all four finite is left alone
    // and returns false.
    BodyState& b = *body.State();
    Transform& transform = body.GetTransform();
    if (!transform.RefuseNonFinite(position, "body position") &&
        !transform.RefuseNonFinite(rotation, "body rotation") &&
        !transform.RefuseNonFinite(ToVec3(b.body->getLinearVelocity()), "body velocity") &&
        !transform.RefuseNonFinite(ToVec3(b.body->getAngularVelocity()), "body spin")) {
        return false;
    }
    // WriteBack has not run for this pose, so the synced one is still the last good one.
    // Velocities and forces are cleared as well, or the bad values would be integrated into the
    // restored pose in the next step.
    Place(*b.body, ToBullet(b.syncedPosition, b.syncedRotation));
    b.body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b.body->clearForces();
    // Bullet switches the simulation off for a body whose bounds blow up, and an ordinary
    // activation does not leave that state; it has to be forced.
    b.body->forceActivationState(ACTIVE_TAG);
    _state->world.updateSingleAabb(b.body.get());
    return true;
}

// Carries layer changes, pending jumps and moves by code into Bullet, in that order.
void PhysicsWorld::SyncBody(RigidBody& body) {
    BodyState& b = *body.State();
    int group = 0;
    for (Collider* collider : b.colliders) {
        collider->State()->layer = collider->GetSceneObject().GetLayer();
        group |= GroupOf(collider->State()->layer);
    }
    // Without colliders the union is 0, which would wipe out the group RebuildBody took from the
    // body's own layer.
    if (group != b.group && !b.colliders.empty()) {
        b.group = group;
        // The refresh replaces the broadphase proxy, copying the filter bits from the old one, so
        // the new group must be written first.
        b.body->getBroadphaseHandle()->m_collisionFilterGroup = group;
        _state->world.refreshBroadphaseProxy(b.body.get());
    }
    Transform& transform = body.GetTransform();
    // A target on a body that is not kinematic becomes a jump: it goes to the transform, and the
    // comparison below then moves the Bullet body. This also catches a target set before the body
    // stopped being kinematic. A kinematic body keeps its target for the step.
    if (b.hasTarget && !body.IsKinematic()) {
        transform.SetPositionAndRotation(ToVec3(b.target.getOrigin()),
                                         ToQuat(b.target.getRotation()));
        b.hasTarget = false;
    }
    const Vec3 position = transform.GetPosition();
    const Quat rotation = transform.GetRotation();
    if (position != b.syncedPosition || rotation != b.syncedRotation) {
        Place(*b.body, WorldPose(transform));
        _state->world.updateSingleAabb(b.body.get());
        // A sleeping body would otherwise hang where it was put. Its velocities are left as they
        // were.
        b.body->activate(true);
        WakeJointPartners(*b.body);
        b.syncedPosition = position;
        b.syncedRotation = rotation;
    }
}

void PhysicsWorld::SyncStandAlone(Collider& collider) {
    ColliderState& c = *collider.State();
    btCollisionObject& object = *c.object;
    const int layer = collider.GetSceneObject().GetLayer();
    if (layer != c.layer) {
        c.layer = layer;
        object.getBroadphaseHandle()->m_collisionFilterGroup = GroupOf(layer);
        object.getBroadphaseHandle()->m_collisionFilterMask =
            PairMaskOf(layer, !collider.IsTrigger());
        _state->world.refreshBroadphaseProxy(&object);
    }
    const Transform& transform = collider.GetTransform();
    const Vec3 position = transform.GetPosition();
    const Quat rotation = transform.GetRotation();
    if (position == c.syncedPosition && rotation == c.syncedRotation) {
        return;
    }
    // The object sits at the collider's centre, while the synced position is that of the
    // transform; the two differ whenever the centre is not zero.
    Place(object, ToBullet(transform.TransformPoint(collider.Center()), rotation));
    _state->world.updateSingleAabb(&object);
    c.syncedPosition = position;
    c.syncedRotation = rotation;
}

int PhysicsWorld::TouchingPairCount() const {
    return _state ? _state->dispatcher.getNumManifolds() : 0;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    WorldState& state = State();  // made here on first use
    // Refused before anything is linked, so the body's Bullet pointer stays null. RemoveBody,
    // AddCollider and RigidBody's own methods read that null as "not in the simulation".
    if (!HasRoom(BodyCeiling, state.bodies.size(), body, state.bodyCeilingReported)) {
        return;  // its colliders stay stand-alone
    }
    // Parents before their children: a body written back after a child body
    // would carry the child off the pose the world gave it.
    std::vector<RigidBody*>& bodies = state.bodies;
    const int depth = DepthOf(body.GetTransform());
    const auto deeper = std::find_if(bodies.begin(), bodies.end(), [depth](RigidBody* other) {
        return DepthOf(other->GetTransform()) > depth;
    });
    // Goes behind bodies of equal depth: with depths 0, 1, 1, 2 a newcomer of depth 1 is put at
    // index 3.
    bodies.insert(deeper, &body);
    std::vector<Collider*> found;
    body.GetSceneObject().GetComponentsInChildren(found);
    for (Collider* collider : found) {
        ColliderState& c = *collider->State();
        // A collider under a nested body belongs to that body and is left alone here. One without
        // a stand-alone object is not in the simulation or already has a body, and triggers stay
        // stand-alone.
        const bool ours = collider->GetSceneObject().GetComponentInParent<RigidBody>() == &body;
        if (c.object && ours && !collider->IsTrigger()) {
            DetachStandAlone(*collider);
            c.body = &body;
            body.State()->colliders.push_back(collider);
        }
    }
    RebuildBody(body);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    BodyState& b = *body.State();
    if (!b.body) {
        return;  // kept out at its ceiling
    }
    // Joints refer to the Bullet body, so they go before it is destroyed, and the world lets go of
    // it before the reset.
    ReleaseJointsOf(body);
    _state->world.removeRigidBody(b.body.get());
    b.body.reset();
    while (b.compound.getNumChildShapes() > 0) {
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    }
    EraseOne(_state->bodies, &body);
    // The list is emptied before the loop, and each collider loses its body link before it becomes
    // a static object. A later RemoveCollider then takes the stand-alone path.
    for (Collider* collider : std::exchange(b.colliders, {})) {
        collider->State()->body = nullptr;
        AttachStandAlone(*collider);
    }
}

// Takes the body out of the world, renews its shape, mass, flags and filter, and adds it again at
// the scene's pose. Bullet sorts bodies into static and moving as they are added, so these changes
// are made while it is out. The btRigidBody itself is reused, so its velocities survive.
void PhysicsWorld::RebuildBody(RigidBody& body) {
    BodyState& b = *body.State();
    if (b.body) {
        ReleaseJointsOf(body);
        _state->world.removeRigidBody(b.body.get());
    }
    while (b.compound.getNumChildShapes() > 0) {
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    }
    const Transform& transform = body.GetTransform();
    const btTransform pose = WorldPose(transform);
    int group = GroupOf(body.GetSceneObject().GetLayer());
    if (!b.colliders.empty()) {
        group = 0;
    }
    for (Collider* collider : b.colliders) {
        const Transform& at = collider->GetTransform();
        const btTransform child = ToBullet(at.TransformPoint(collider->Center()), at.GetRotation());
        // The child's pose is relative to the body: with an unturned body at (10, 0, 0), a
        // collider centred at (10, 2, 0) gets the offset (0, 2, 0).
        b.compound.addChildShape(pose.inverse() * child, collider->State()->shape.get());
        group |= GroupOf(collider->State()->layer);
    }
    const float mass = body.IsDynamic() ? body.Mass() : 0.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // An empty compound has no usable bounds to take an inertia from. The inertia then stays zero,
    // which Bullet treats as a body that no torque can turn.
    if (mass > 0.0f && b.compound.getNumChildShapes() > 0) {
        b.compound.calculateLocalInertia(mass, inertia);
    }
    btCollisionShape& shape = CollisionShapeOf(body);
    if (!b.body) {
        b.body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
        b.body->setUserPointer(&body);
    }
    btRigidBody& rigid = *b.body;
    rigid.setUserIndex2(GroupIdOf(body));
    rigid.setCollisionShape(&shape);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    // Read after setMassProps, which sets the static flag for mass 0. Kinematic bodies are given
    // mass 0 as well, so that flag is swapped for the kinematic one below.
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.IsKinematic()) {
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid.setActivationState(DISABLE_DEACTIVATION);
    } else if (rigid.getActivationState() == DISABLE_DEACTIVATION) {
        // Bullet ignores an ordinary change of state while deactivation is disabled, so the body
        // could never sleep again without forcing it.
        rigid.forceActivationState(ACTIVE_TAG);  // was kinematic
    } else {
        rigid.activate(true);  // a new shape or mass may not rest where the old one did
    }
    rigid.setCollisionFlags(flags);
    rigid.setDamping(body._drag, body._angularDrag);
    Place(rigid, pose);
    b.group = group;
    // The body now stands at the scene's pose, so the next sync sees no move.
    b.syncedPosition = transform.GetPosition();
    b.syncedRotation = transform.GetRotation();
    _state->world.addRigidBody(&rigid, group,
                               PairMaskOf(body.GetSceneObject().GetLayer(), !b.colliders.empty()));
}

void PhysicsWorld::AddCollider(Collider& collider) {
    ColliderState& c = *collider.State();
    collider.MakeShape(c);
    c.shape->setUserPointer(&collider);
    c.layer = collider.GetSceneObject().GetLayer();
    RigidBody* body = collider.GetSceneObject().GetComponentInParent<RigidBody>();
    // A body that is disabled or was kept out at its ceiling has no Bullet body. The collider then
    // stands alone, and AddBody takes it over if that body comes in later.
    if (!collider.IsTrigger() && body && body->State()->body) {
        c.body = body;
        body->State()->colliders.push_back(&collider);
        RebuildBody(*body);
    } else {
        AttachStandAlone(collider);
    }
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderState& c = *collider.State();
    if (RigidBody* body = std::exchange(c.body, nullptr)) {
        // Erased before the rebuild, so that neither the compound nor the Bullet body points at
        // the shape when it is destroyed at the end.
        EraseOne(body->State()->colliders, &collider);
        RebuildBody(*body);
    } else if (c.object) {
        DetachStandAlone(collider);
    }
    c.shape.reset();
}

void PhysicsWorld::AttachStandAlone(Collider& collider) {
    ColliderState& c = *collider.State();
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&collider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.IsTrigger()) {
        // Overlaps with a trigger are still found, but push nothing.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    c.object->setCollisionFlags(flags);
    const Transform& transform = collider.GetTransform();
    Place(*c.object,
          ToBullet(transform.TransformPoint(collider.Center()), transform.GetRotation()));
    c.syncedPosition = transform.GetPosition();
    c.syncedRotation = transform.GetRotation();
    c.layer = collider.GetSceneObject().GetLayer();
    State().world.addCollisionObject(c.object.get(), GroupOf(c.layer),
                                     PairMaskOf(c.layer, !collider.IsTrigger()));
    _state->standAlone.push_back(&collider);
}

bool PhysicsWorld::HasRoom(const ComponentCeiling& ceiling, std::size_t count,
                           const Component& newcomer, bool& reported) {
    // With a limit of 100, a count of 99 still has room and a count of 100 does not.
    if (count < static_cast<std::size_t>(ceiling.limit)) {
        return true;
    }
    // The flag belongs to the caller and stays set, so later refusals are silent.
    if (!std::exchange(reported, true)) {
        DebugLog::Write("PhysicsWorld: a scene holds at most " + std::to_string(ceiling.limit) +
                        " " + std::string{ceiling.what} + "; '" +
                        newcomer.GetTransform().GetPath() +
                        "' and any more stay out of the simulation");
    }
    return false;
}

void PhysicsWorld::DetachStandAlone(Collider& collider) {
    ColliderState& c = *collider.State();
    // The world holds a plain pointer, so it must let go before the object is destroyed. The shape
    // stays, for the body that takes the collider over.
    _state->world.removeCollisionObject(c.object.get());
    c.object.reset();
    EraseOne(_state->standAlone, &collider);
}

}  // namespace Platform
