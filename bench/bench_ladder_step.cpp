// One physics step of the heaviest rig a level holds: a 20-rung hinged ladder
// under a flying helicopter body, with three 10-part ragdolls hanging from it
// by their hands. Our step (syncing bodies and objects both ways, closing the
// joints) against Bullet flying and stepping the same world bare, the limit.
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using namespace Platform;

constexpr int RungCount = 20;
constexpr float RungSpacing = 0.5f;
constexpr float Step = 1.0f / 120.0f;
constexpr float FlightSpeed = 5.0f;

struct Part {
    Vec3 offset;  // from the hand, the ragdoll hanging straight down
    float radius;
    float height;
    float mass;
    int parent;  // -1: the hand's anchor
    Vec3 joint;  // where it joins its parent, from the hand
};

// Forearm and upper arm of the raised hand, torso, head, the other arm, legs.
constexpr std::array<Part, 10> Ragdoll{{
    {{0.0f, -0.15f, 0.0f}, 0.05f, 0.3f, 5.0f, -1, {0.0f, 0.0f, 0.0f}},
    {{0.0f, -0.45f, 0.0f}, 0.05f, 0.3f, 5.0f, 0, {0.0f, -0.3f, 0.0f}},
    {{-0.2f, -0.9f, 0.0f}, 0.15f, 0.6f, 10.0f, 1, {0.0f, -0.6f, 0.0f}},
    {{-0.2f, -0.5f, 0.0f}, 0.1f, 0.2f, 5.0f, 2, {-0.2f, -0.6f, 0.0f}},
    {{-0.4f, -0.75f, 0.0f}, 0.05f, 0.3f, 5.0f, 2, {-0.4f, -0.6f, 0.0f}},
    {{-0.4f, -1.05f, 0.0f}, 0.05f, 0.3f, 5.0f, 4, {-0.4f, -0.9f, 0.0f}},
    {{-0.28f, -1.4f, 0.0f}, 0.07f, 0.4f, 7.0f, 2, {-0.28f, -1.2f, 0.0f}},
    {{-0.28f, -1.8f, 0.0f}, 0.06f, 0.4f, 5.0f, 6, {-0.28f, -1.6f, 0.0f}},
    {{-0.12f, -1.4f, 0.0f}, 0.07f, 0.4f, 7.0f, 2, {-0.12f, -1.2f, 0.0f}},
    {{-0.12f, -1.8f, 0.0f}, 0.06f, 0.4f, 5.0f, 8, {-0.12f, -1.6f, 0.0f}},
}};

RigidBody& AddBody(SceneObject& object, float mass, bool kinematic) {
    RigidBody& body = object.AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetKinematic(kinematic);
    body.SetDamping(0.05f, 0.85f);
    return body;
}

class Rig {
public:
    Rig() {
        Scene& scene = engine.GetScene();
        SceneObject& heli = scene.CreateObject("Helicopter Body");
        heli.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        heli.AddComponent<BoxCollider>().SetSize({2.0f, 1.0f, 4.0f});
        helicopter = &AddBody(heli, 1.0f, true);
        RigidBody* previous = helicopter;
        for (int k = 1; k <= RungCount; ++k) {
            previous = &AddRung(scene, *previous, k);
            rungs.push_back(previous);
        }
        for (std::size_t rung : {4u, 10u, 16u}) {
            AddRagdoll(scene, rung);
        }
        // Settle the rig, then fly so the ladder swings.
        for (int i = 0; i < 240; ++i) {
            Advance();
        }
    }

    // Flies the helicopter on a zig-zag and carries the hands' anchors along.
    void Advance() {
        const bool right = (_steps++ / 120) % 2 == 0;
        const Vec3 position = helicopter->GetTransform().GetPosition();
        helicopter->MovePosition(position +
                                 Vec3{right ? FlightSpeed : -FlightSpeed, 0.0f, 0.0f} * Step);
        for (std::size_t i = 0; i < hands.size(); ++i) {
            const Vec3 rung = rungs[handRungs[i]]->GetTransform().GetPosition();
            hands[i]->MovePosition(rung + HandOffset);
        }
        engine.GetScene().RunPhysicsStep(Step, timings);
    }

    Engine engine;
    FrameTimings timings;
    PhysicsWorld& world = engine.GetScene().GetPhysics();
    RigidBody* helicopter = nullptr;
    std::vector<RigidBody*> rungs;
    std::vector<RigidBody*> hands;
    std::vector<std::size_t> handRungs;
    std::vector<RigidBody*> ragdollParts;

    // How far the farthest part has strayed from its hand: a held ragdoll
    // stays within its own length of about 2 m, a broken one falls away.
    float FarthestPartFromHand() const {
        float farthest = 0.0f;
        for (std::size_t i = 0; i < ragdollParts.size(); ++i) {
            const Vec3 hand = hands[i / Ragdoll.size()]->GetTransform().GetPosition();
            const Vec3 part = ragdollParts[i]->GetTransform().GetPosition();
            farthest = std::max(farthest, glm::length(part - hand));
        }
        return farthest;
    }

    // Where a hand grips, from its rung's centre.
    static constexpr Vec3 HandOffset{0.0f, 0.0f, 0.3f};

private:
    RigidBody& AddRung(Scene& scene, RigidBody& above, int k) {
        SceneObject& rung = scene.CreateObject("Rung");
        rung.GetTransform().SetPosition({0.0f, 20.0f - RungSpacing * static_cast<float>(k), 0.0f});
        rung.AddComponent<BoxCollider>().SetSize({0.8f, 0.05f, 0.1f});
        RigidBody& body = AddBody(rung, 1.0f, false);
        HingeJoint& hinge = rung.AddComponent<HingeJoint>();
        hinge.SetAnchorAndAxis({0.0f, RungSpacing, 0.0f}, {1.0f, 0.0f, 0.0f});
        hinge.SetConnectedBody(&above);
        return body;
    }

    void AddRagdoll(Scene& scene, std::size_t rung) {
        const Vec3 hand = rungs[rung]->GetTransform().GetPosition() + HandOffset;
        SceneObject& anchor = scene.CreateObject("Hand Anchor");
        anchor.GetTransform().SetPosition(hand);
        hands.push_back(&AddBody(anchor, 1.0f, true));
        handRungs.push_back(rung);
        std::array<RigidBody*, Ragdoll.size()> parts{};
        for (std::size_t i = 0; i < Ragdoll.size(); ++i) {
            const Part& part = Ragdoll[i];
            SceneObject& object = scene.CreateObject("Ragdoll Part");
            object.GetTransform().SetPosition(hand + part.offset);
            object.AddComponent<CapsuleCollider>().SetSize(part.radius, part.height);
            parts[i] = &AddBody(object, part.mass, false);
            ragdollParts.push_back(parts[i]);
            RigidBody* parent =
                part.parent < 0 ? hands.back() : parts[static_cast<std::size_t>(part.parent)];
            if (part.parent < 0) {
                object.AddComponent<FixedJoint>().SetConnectedBody(parent);
            } else {
                HingeJoint& hinge = object.AddComponent<HingeJoint>();
                hinge.SetAnchorAndAxis(part.joint - part.offset, {1.0f, 0.0f, 0.0f});
                hinge.SetConnectedBody(parent);
            }
        }
    }

    int _steps = 0;
};

Rig& SharedRig() {
    static Rig rig;
    return rig;
}

void OurStep(benchmark::State& state) {
    Rig& rig = SharedRig();
    for (auto _ : state) {
        rig.Advance();
    }
    state.counters["farthest_part_m"] = rig.FarthestPartFromHand();
}
BENCHMARK(OurStep);

// The same flight done the plain Bullet way: each step the kinematic helicopter and hand
// anchors are placed at their new poses (Bullet takes their velocity from the move), then
// the world steps. No scene objects are read or written.
class BareFlight {
public:
    explicit BareFlight(Rig& rig) : _world(rig.world.State().world) {
        _helicopter = BulletBody(*rig.helicopter);
        for (std::size_t i = 0; i < rig.hands.size(); ++i) {
            _hands.push_back({BulletBody(*rig.hands[i]), BulletBody(*rig.rungs[rig.handRungs[i]])});
        }
    }

    void Advance() {
        const bool right = (_steps++ / 120) % 2 == 0;
        btTransform pose = _helicopter->getWorldTransform();
        pose.setOrigin(pose.getOrigin() +
                       btVector3(right ? FlightSpeed : -FlightSpeed, 0.0f, 0.0f) * Step);
        _helicopter->setWorldTransform(pose);
        for (const auto& [hand, rung] : _hands) {
            btTransform grip = hand->getWorldTransform();
            grip.setOrigin(rung->getWorldTransform().getOrigin() + ToBullet(Rig::HandOffset));
            hand->setWorldTransform(grip);
        }
        _world.stepSimulation(Step, 0, Step);
    }

private:
    static btRigidBody* BulletBody(const RigidBody& body) { return body.State()->body.get(); }

    btDiscreteDynamicsWorld& _world;
    btRigidBody* _helicopter = nullptr;
    std::vector<std::pair<btRigidBody*, btRigidBody*>> _hands;  // anchor, the rung it holds
    int _steps = 0;
};

void BulletStep(benchmark::State& state) {
    BareFlight flight(SharedRig());
    for (auto _ : state) {
        flight.Advance();
    }
}
BENCHMARK(BulletStep);

}  // namespace
