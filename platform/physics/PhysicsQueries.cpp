/*
 * Answers sphere overlaps and ray casts against the Bullet world, writing results into a span the
 * caller provides and returning how many were written. Both queries take the same path: the
 * broadphase offers proxies, those whose group misses the mask are dropped, and a collector traces
 * each remaining shape back to its collider and checks that collider's own layer. Neither query
 * syncs the scene first, so poses and layers are those of the last sync. The overlap query reuses
 * one probe kept in the world state, so two of them must not run on the same world at once.
 */
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Platform {
namespace {

// Rays longer than this are cut to it: Bullet needs a finite end point.
constexpr float LongestRay = 1.0e6f;

bool InMask(std::uint32_t mask, int group) {
    // With mask 0b0110, group 0b0100 leaves 0b0100 and passes, while group 0b1000 leaves 0 and
    // fails.
    return (static_cast<std::uint32_t>(group) & mask) != 0;
}

Collider* ColliderOf(const btCollisionShape* shape) {
    // PhysicsWorld::AddCollider sets this pointer on the collider's own shape, so pass the child
    // shape here, not the compound around it.
    return static_cast<Collider*>(shape->getUserPointer());
}

// A body's proxy carries the layers of all its colliders; each collider's own
// layer is checked again per hit.
bool ColliderInMask(const Collider* collider, std::uint32_t mask) {
    return collider && InMask(mask, GroupOf(collider->State()->layer));
}

// Only whether the probe touches; near misses (positive distance) are not.
struct TouchResult final : btManifoldResult {
    TouchResult(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* other)
        : btManifoldResult(probe, other) {}

    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        // Bullet may report several points for one pair, so a touch, once found, must stick:
        // depths -0.01 then 0.02 still give true. A depth of exactly 0 counts as touching.
        touching = touching || depth <= 0.0f;
    }

    bool touching = false;
};

// Tests the probe against each collider in its box: a body's compound is
// taken apart here, since Bullet's compound algorithm allocates per test.
class OverlapCollector final : public btBroadphaseAabbCallback {
public:
    OverlapCollector(WorldState& state, std::uint32_t mask, std::span<Collider*> out)
        : _state(state), _mask(mask), _out(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (!InMask(_mask, proxy->m_collisionFilterGroup)) {
            return true;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        if (!shape->isCompound()) {
            // A body with a single centred collider carries that collider's shape directly (see
            // CollisionShapeOf), so there is no child pose to apply and no child index.
            Test(*object, *shape, object->getWorldTransform(), -1);
            return true;
        }
        const auto& compound = static_cast<const btCompoundShape&>(*shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            Test(*object, *compound.getChildShape(i),
                 object->getWorldTransform() * compound.getChildTransform(i), i);
        }
        return true;
    }

    int count = 0;

private:
    void Test(const btCollisionObject& object, const btCollisionShape& shape,
              const btTransform& pose, int index) {
        Collider* collider = ColliderOf(&shape);
        const auto found = _out.begin() + count;
        // The cheap refusals come before the exact test. Once the span is full, further colliders
        // are dropped in the order the tree yields them, not by distance, so a caller that gets a
        // full span cannot tell whether more were touching.
        if (!ColliderInMask(collider, _mask) || count == static_cast<int>(_out.size()) ||
            std::find(_out.begin(), found, collider) != found) {
            return;
        }
        const btCollisionObject& probe = _state.probe;
        const btCollisionObjectWrapper probeWrap(nullptr, probe.getCollisionShape(), &probe,
                                                 probe.getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper otherWrap(nullptr, &shape, &object, pose, -1, index);
        btCollisionDispatcher& dispatcher = _state.dispatcher;
        // The closest-point algorithms run without a contact manifold, so none is passed and the
        // touch is read from the result object alone.
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(&probeWrap, &otherWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) {
            return;
        }
        TouchResult result{&probeWrap, &otherWrap};
        algorithm->processCollision(&probeWrap, &otherWrap, _state.world.getDispatchInfo(),
                                    &result);
        // The algorithm lives in memory the dispatcher hands out, so it is destroyed by hand and
        // the memory then given back; skipping either step would leak on each test.
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        if (result.touching) {
            _out[static_cast<std::size_t>(count++)] = collider;
        }
    }

    WorldState& _state;
    std::uint32_t _mask;
    std::span<Collider*> _out;
};

// Keeps every hit (the ray is never shortened), one per collider at its
// nearest point; Bullet reports hits in tree order.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(std::uint32_t mask, float length, std::span<RaycastHit> out)
        : _mask(mask), _length(length), _out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Replaces Bullet's two-way filter: only the caller's mask counts, not what the proxy
        // itself is set to collide with.
        return InMask(_mask, proxy->m_collisionFilterGroup);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        const btCollisionShape* shape = result.m_collisionObject->getCollisionShape();
        if (shape->isCompound() && result.m_localShapeInfo) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // For a compound, Bullet passes the index of the child that was hit in the triangle
            // field.
            shape = compound->getChildShape(result.m_localShapeInfo->m_triangleIndex);
        }
        Collider* collider = ColliderOf(shape);
        if (ColliderInMask(collider, _mask)) {
            Keep(collider, result.m_hitFraction * _length);
        }
        m_collisionObject = result.m_collisionObject;
        // The fraction is handed back unchanged, so Bullet does not shorten the ray and goes on
        // reporting hits behind this one.
        return m_closestHitFraction;
    }

    int count = 0;

private:
    // Keeps the nearest hits when there are more than the span holds. With room for two and hits
    // at 3 and 8 kept, a new collider at 5 replaces the one at 8, while one at 9 is dropped. An
    // empty span has no farthest hit, hence the check against the end.
    void Keep(Collider* collider, float distance) {
        const auto kept = _out.first(static_cast<std::size_t>(count));
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const RaycastHit& hit) {
            return hit.collider == collider;
        });
        if (same != kept.end()) {
            same->distance = std::min(same->distance, distance);
        } else if (count < static_cast<int>(_out.size())) {
            _out[static_cast<std::size_t>(count++)] = {collider, {}, distance};
        } else if (const auto farthest = std::max_element(kept.begin(), kept.end(), Nearer);
                   farthest != kept.end() && distance < farthest->distance) {
            *farthest = {collider, {}, distance};
        }
    }

    static bool Nearer(const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; }

    std::uint32_t _mask;
    float _length;
    std::span<RaycastHit> _out;
};

}  // namespace

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerBits mask,
                                std::span<Collider*> out) {
    if (!_state) {
        return 0;
    }
    WorldState& s = *_state;
    s.probeSphere.setUnscaledRadius(radius);
    s.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    btVector3 low;
    btVector3 high;
    s.probeSphere.getAabb(s.probe.getWorldTransform(), low, high);
    OverlapCollector collector{s, mask.bits, out};
    // The box is only a coarse filter: its corners reach outside the sphere, so the collector
    // still tests each shape exactly.
    s.broadphase.aabbTest(low, high, collector);
    return collector.count;
}

int PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerBits mask,
                          std::span<RaycastHit> out) {
    const Vec3 unit = Normalize(direction);
    // An infinite or NaN distance becomes the longest ray, so the end point below stays finite.
    const float length =
        std::isfinite(maxDistance) ? std::min(maxDistance, LongestRay) : LongestRay;
    if (!_state || unit == Vec3{0.0f} || length <= 0.0f) {
        return 0;
    }
    const Vec3 end = origin + unit * length;
    RayCollector collector{mask.bits, length, out};
    _state->world.rayTest(ToBullet(origin), ToBullet(end), collector);
    const auto hits = out.first(static_cast<std::size_t>(collector.count));
    for (RaycastHit& hit : hits) {
        // Points are worked out only now, from the final distances, since Keep may still shorten
        // or replace a hit while the ray is being traced.
        hit.point = origin + unit * hit.distance;
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return collector.count;
}

}  // namespace Platform
