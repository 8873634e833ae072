#pragma once

#include "platform/physics/PhysicsCeilings.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>

namespace Platform {

struct JointState;
class PhysicsWorld;

// Ties the rigid body on its own object to `connectedBody`, or to the world
// when that is empty. It takes hold in the first step in which both bodies
// are in the world, with the poses the scene has them in then (moves made by
// code since the last step included).
class Joint : public Component {
public:
    enum class Kind { Hinge, Fixed, ConeTwist };
    static constexpr const ComponentCeiling* Ceiling = &JointCeiling;

    Joint();
    ~Joint() override;

    virtual Kind GetKind() const = 0;
    RigidBody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(RigidBody* body);
    bool IsHolding() const;
    // World distance between the anchor on this body and the point of the
    // connected body (or the world) it is held to: how far the solver is from
    // meeting the joint. 0 while not holding.
    float AnchorError() const;

    JointState& State() const { return *_state; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Rebuild();

    Ref<RigidBody> _connectedBody;

private:
    std::unique_ptr<JointState> _state;
    PhysicsWorld* _world = nullptr;
};

}  // namespace Platform
