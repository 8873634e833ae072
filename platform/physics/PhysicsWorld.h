#pragma once

#include "platform/maths/Maths.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/FrameSystem.h"
#include "platform/scene/Layers.h"

#include <cstddef>
#include <memory>
#include <span>

namespace Platform {

class Collider;
class Component;
struct ComponentCeiling;
class Joint;
class RigidBody;
class Scene;
struct WorldState;

// A scene's rigid-body world, stepped once per fixed physics step after the
// components' physics-step calls. Gravity is (0, -9.81, 0).
//
// Sync: before the components' physics-step calls, and again before the step,
// a body or stand-alone collider whose object's world pose was changed by code
// (or whose layer changed) is moved to it; after the step, moved bodies write
// their pose back to their objects.
//
// Filtering: a collider's group is its object's layer; layers touch as the
// layer table says (Layers::Collide), and bodies of two different collision
// groups (CollisionGroup.h) never touch. Queries take a mask of layers and see
// triggers too, whatever the table says.
//
// Ceilings: bodies and joints past those of PhysicsCeilings.h stay out of the
// simulation (a body kept out leaves its colliders stand-alone), with one log
// line for the first of each.
class PhysicsWorld : public FrameSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(Scene& scene);

    // Queries in the components' physics-step calls see what code moved since.
    void OnPhysicsStepBegin() override;
    void OnPhysicsSimulate(float step) override;

    // Enabled colliders touching the sphere, each once, written into `out`;
    // returns how many. Allocates nothing.
    int OverlapSphere(Vec3 center, float radius, LayerBits mask, std::span<Collider*> out);
    // Enabled colliders the ray meets within maxDistance, each once at its
    // nearest hit, nearest first; returns how many. A ray that starts inside a
    // collider does not hit it. Allocates nothing.
    int Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerBits mask,
                std::span<RaycastHit> out);

    // Pairs of bodies whose shapes touched, or nearly, in the last step: what the
    // contact pass keeps up from step to step.
    int TouchingPairCount() const;

    // For the physics components.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildBody(RigidBody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    WorldState& State();

private:
    void SyncBeforeStep();
    void SyncAfterStep();
    void SyncStandAlone(Collider& collider);
    void SyncBody(RigidBody& body);
    // With the pose the step left the body in.
    void WriteBack(RigidBody& body, Vec3 position, Quat rotation);
    bool HoldIfNonFinite(RigidBody& body, Vec3 position, Quat rotation);
    void AttachStandAlone(Collider& collider);
    void DetachStandAlone(Collider& collider);
    void BuildPendingJoints();
    void ReleaseJointsOf(const RigidBody& body);
    // Below its ceiling; past it the newcomer stays out of the simulation, and the
    // first one kept out is logged.
    static bool HasRoom(const ComponentCeiling& ceiling, std::size_t count,
                        const Component& newcomer, bool& reported);

    Scene& _scene;
    std::unique_ptr<WorldState> _state;
};

}  // namespace Platform
