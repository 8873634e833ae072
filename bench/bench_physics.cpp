// Our sphere overlap and ray queries against Bullet's own contactTest and
// rayTest on the same world: static boxes, triggers and resting bodies.
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

namespace {

using namespace Platform;

// Four benchmarks in two pairs share one level of 144 boxes, built on first use and stepped for 60
// frames before the first query. Both members of a pair take the same series of positions from
// Point, so they differ only in who answers the query. The Bullet side collects results through
// callback structs with ten places, as many as the buffers passed to our queries. No frame runs
// between queries, so the world stays as the set-up left it.
constexpr int Side = 12;
constexpr float Spacing = 2.0f;
constexpr float QueryRadius = 2.5f;
constexpr float RayLength = 30.0f;

// A level floor of boxes, every fourth a trigger, a resting ball on each third.
class Level {
public:
    Level() {
        Scene& scene = engine.GetScene();
        for (int i = 0; i < Side * Side; ++i) {
            // Column from the remainder, row from the division: i = 14 gives column 2, row 1, so
            // the box stands at (4, 0, 2).
            const Vec3 at{Spacing * static_cast<float>(i % Side), 0.0f,
                          Spacing * static_cast<float>(i / Side)};
            SceneObject& box = scene.CreateObject("Box");
            box.GetTransform().SetPosition(at);
            box.AddComponent<BoxCollider>().SetTrigger(i % 4 == 0);
            if (i % 3 == 0) {
                SceneObject& ball = scene.CreateObject("Ball");
                ball.GetTransform().SetPosition(at + Vec3{0.0f, 1.0f, 0.0f});
                ball.AddComponent<SphereCollider>();
                ball.AddComponent<RigidBody>();
            }
        }
        // One simulated second for the balls to come to rest, spent here so that no benchmark loop
        // pays for it.
        for (int frame = 0; frame < 60; ++frame) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }

    Vec3 Point(std::size_t i) const {
        // Repeats after 37 points, walking diagonally across the floor: i = 10 gives f = 6.1 and
        // the point (6.1, 1, 16.07). From i = 31 on, z falls below 0, past the centres of the
        // first row.
        const float f = static_cast<float>(i % 37) * 0.61f;
        return {f, 1.0f, Spacing * static_cast<float>(Side) - f * 1.3f};
    }

    // Keep this order: members initialise as declared, and world reads engine, then bullet reads
    // world, all before the constructor's body runs.
    Engine engine;
    PhysicsWorld& world = engine.GetScene().GetPhysics();
    WorldState& bullet = world.State();
};

Level& SharedLevel() {
    static Level level;
    return level;
}

// The least a caller of contactTest must do: keep distinct touching objects.
struct BulletOverlap final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // A positive distance is a gap between the shapes, so only touching or overlapping pairs
        // count.
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        // The probe can be on either side of the pair; the other side is the object found.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        const auto end = found.begin() + count;
        // One object can report several contact points, so the filled part is searched first. Once
        // ten are held, further objects are dropped.
        if (count < static_cast<int>(found.size()) && std::find(found.begin(), end, other) == end) {
            found[static_cast<std::size_t>(count++)] = other;
        }
        return 0.0f;
    }

    // Must be set before contactTest: left null, it matches neither side and addSingleResult would
    // take a's object each time.
    const btCollisionObject* probe = nullptr;
    std::array<const btCollisionObject*, 10> found{};
    int count = 0;
};

// Every hit, the ray never shortened.
struct BulletRay final : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        if (count < static_cast<int>(hits.size())) {
            hits[static_cast<std::size_t>(count++)] = {result.m_collisionObject,
                                                       result.m_hitFraction};
        }
        // Bullet drops hits beyond m_closestHitFraction. It starts at 1 and is not lowered here,
        // so hits keep coming in whatever order Bullet finds them.
        return m_closestHitFraction;
    }

    std::array<std::pair<const btCollisionObject*, btScalar>, 10> hits{};
    int count = 0;
};

void BM_OverlapSphereOurs(benchmark::State& state) {
    Level& level = SharedLevel();
    std::array<Collider*, 10> found{};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            level.world.OverlapSphere(level.Point(i++), QueryRadius, LayerBits::All(), found));
    }
}
BENCHMARK(BM_OverlapSphereOurs);

void BM_OverlapSphereBullet(benchmark::State& state) {
    Level& level = SharedLevel();
    btSphereShape sphere{QueryRadius};
    btCollisionObject probe;
    // The probe keeps a plain pointer to the shape, so sphere is declared first and outlives it.
    // The probe is never added to the world; contactTest takes it as an argument.
    probe.setCollisionShape(&sphere);
    std::size_t i = 0;
    for (auto _ : state) {
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), ToBullet(level.Point(i++))));
        // Made anew each time, so count starts from zero.
        BulletOverlap overlap;
        overlap.probe = &probe;
        level.bullet.world.contactTest(&probe, overlap);
        benchmark::DoNotOptimize(overlap.count);
    }
}
BENCHMARK(BM_OverlapSphereBullet);

void BM_RaycastOurs(benchmark::State& state) {
    Level& level = SharedLevel();
    std::array<RaycastHit, 10> hits{};
    // Unit length makes RayLength a true distance. The ray sinks about 4.2 over its 30 units, so
    // from height 4 it ends just below the box centres.
    const Vec3 direction = Normalize({1.0f, -0.2f, -1.0f});
    std::size_t i = 0;
    for (auto _ : state) {
        const Vec3 from = level.Point(i++) + Vec3{0.0f, 3.0f, 0.0f};
        benchmark::DoNotOptimize(
            level.world.Raycast(from, direction, RayLength, LayerBits::All(), hits));
    }
}
BENCHMARK(BM_RaycastOurs);

void BM_RaycastBullet(benchmark::State& state) {
    Level& level = SharedLevel();
    const Vec3 direction = Normalize({1.0f, -0.2f, -1.0f});
    std::size_t i = 0;
    for (auto _ : state) {
        const Vec3 from = level.Point(i++) + Vec3{0.0f, 3.0f, 0.0f};
        BulletRay ray;
        // Bullet takes two end points where our query takes a direction and a length; this end
        // point gives the same segment.
        level.bullet.world.rayTest(ToBullet(from), ToBullet(from + direction * RayLength), ray);
        benchmark::DoNotOptimize(ray.count);
    }
}
BENCHMARK(BM_RaycastBullet);

}  // namespace
