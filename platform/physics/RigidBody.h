#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/physics/PhysicsCeilings.h"
#include "platform/scene/Component.h"

#include <memory>

namespace Platform {

struct BodyState;
class PhysicsWorld;

// A body the physics world moves: dynamic with a mass above zero, static at
// mass zero, kinematic (moved only by code, pushing others) when flagged.
// Its shape is made of the colliders on its object and its children.
class RigidBody : public Component {
public:
    static constexpr const ComponentCeiling* Ceiling = &BodyCeiling;

    RigidBody();
    ~RigidBody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    void SetDamping(float drag, float angularDrag);
    bool IsDynamic() const { return _mass > 0.0f && !_isKinematic; }

    // Carried out in the next simulation step. A kinematic body sweeps there,
    // so what touches or hangs from it follows; others jump.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    // As the world reports it; a kinematic body's is its last step's motion.
    Vec3 Velocity() const;
    Vec3 AngularVelocity() const;
    // A body that has been still for a while sleeps, out of the simulation, until
    // something touches it, pushes it or moves what it hangs from.
    bool IsSleeping() const;
    void SetVelocity(Vec3 velocity);
    // Changes the velocity by impulse / mass.
    void AddImpulse(Vec3 impulse);
    // Changes the velocity by the given amount, whatever the mass.
    void AddVelocityChange(Vec3 change);

    BodyState* State() const { return _state.get(); }
    static void DeclareFields(FieldDeclarations<RigidBody>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void Rebuild();

    float _mass = 1.0f;
    bool _isKinematic = false;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    std::unique_ptr<BodyState> _state;
    PhysicsWorld* _world = nullptr;
};

}  // namespace Platform
