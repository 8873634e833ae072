#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"

#include <memory>

namespace Platform {

struct ColliderState;
class PhysicsWorld;
class RigidBody;

// A shape on a scene object, placed at `center` in the object's space. Under
// a rigid body it is part of that body; elsewhere it is static geometry that
// follows its object when code moves it. A trigger is found by queries but
// pushes nothing. A disabled collider is seen by nothing.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // The body it belongs to, if any.
    RigidBody* AttachedBody() const;

    ColliderState* State() const { return _state.get(); }
    // Made for the object's current scale.
    virtual void MakeShape(ColliderState& state) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Rebuild();

    Vec3 _center{0.0f};
    bool _isTrigger = false;

private:
    std::unique_ptr<ColliderState> _state;
    PhysicsWorld* _world = nullptr;
};

// An axis-aligned box of full `size` in the object's space.
class BoxCollider : public Collider {
public:
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    void MakeShape(ColliderState& state) const override;
    static void DeclareFields(FieldDeclarations<BoxCollider>& fields);

private:
    Vec3 _size{1.0f};
};

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    void MakeShape(ColliderState& state) const override;
    static void DeclareFields(FieldDeclarations<SphereCollider>& fields);

private:
    float _radius = 0.5f;
};

// Upright along the object's Y; `height` is end to end, caps included.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    void SetSize(float radius, float height);
    void MakeShape(ColliderState& state) const override;
    static void DeclareFields(FieldDeclarations<CapsuleCollider>& fields);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

}  // namespace Platform
