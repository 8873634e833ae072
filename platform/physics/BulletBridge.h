#pragma once

// Private to the physics layer: the only header that names Bullet. Game code
// includes the component and world headers, never this one.

#include "platform/maths/Maths.h"
#include "platform/physics/ReservingSolver.h"
#include "platform/scene/Layers.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace Platform {

class Collider;
class Joint;
class RigidBody;

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Every layer collides with every other; a layer's row of the matrix.
inline int CollisionMaskOf(int layer) { return static_cast<int>(Layers::CollisionMask(layer)); }
inline int GroupOf(int layer) { return static_cast<int>(1u << layer); }
// The mask the world's own contact pass tests an object with. Triggers and bodies without
// a collider push nothing and nothing reads their contacts, so they pair with nothing;
// queries go by the group alone and still find them.
inline int PairMaskOf(int layer, bool pushes) { return pushes ? CollisionMaskOf(layer) : 0; }

// A collider's shape, and its own collision object when it stands alone (no
// body above it, or a trigger); otherwise it is a child of its body's compound.
struct ColliderState {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    RigidBody* body = nullptr;
    int layer = 0;
    Vec3 syncedPosition{0.0f};
    Quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyState {
    // Holds the colliders and gives the body its inertia. A body whose one collider sits
    // at its own origin collides with that collider's shape itself, which spares the
    // compound's per-child pass in every contact test.
    btCompoundShape compound{false};  // no child tree: its ray test allocates
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> colliders;
    int group = 0;
    Vec3 syncedPosition{0.0f};
    Quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasTarget = false;
    btTransform target = btTransform::getIdentity();
    // Which grip last moved this body after a step, and the working joints it has, by
    // their place in WorldState::joints (see JointProjection.h).
    unsigned gripMark = 0;
    std::vector<int> walkJoints;
};

struct JointState {
    std::unique_ptr<btTypedConstraint> constraint;
    // The pivot in each body's frame, taken when the constraint is made.
    btVector3 pivotInA{0.0f, 0.0f, 0.0f};
    btVector3 pivotInB{0.0f, 0.0f, 0.0f};
};

}  // namespace Platform

namespace Platform {

// Pairs of objects the world's contact pass keeps: those of touching layers, one of which
// the solver moves, that no joint between them keeps apart. The rest would be dropped by
// the dispatcher on every step; dropping them as they meet spares the pair its upkeep.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// The Bullet objects of one scene's world, and what the sync walks.
struct WorldState {
    WorldState();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    ReservingSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter pairFilter;
    // The sphere overlap queries test with; never in the world.
    btSphereShape probeSphere{1.0f};
    btCollisionObject probe;

    std::vector<RigidBody*> bodies;
    std::vector<Collider*> standAlone;
    std::vector<Joint*> joints;
    // Whether the first body or joint past its ceiling has been logged.
    // Counts the grips closed after steps; a body carries the last one that moved it.
    unsigned gripCount = 0;
    // The joints the walk from a grip has still to visit in this sweep and the next.
    std::vector<int> walkThisSweep;
    std::vector<int> walkNextSweep;
    bool bodyCeilingReported = false;
    bool jointCeilingReported = false;
};

}  // namespace Platform
