/*
 * Keeps the latest impulses in a ring and sums their offsets on request. Nothing is removed by
 * age: a finished impulse adds zero until a newer one overwrites it.
 */
#include "platform/view/CameraImpulses.h"

#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace Platform {
namespace {

CameraImpulses::Observer& ObserverSlot() {
    static CameraImpulses::Observer observer = nullptr;
    return observer;
}

}  // namespace

void CameraImpulses::SetObserver(Observer observer) { ObserverSlot() = observer; }

CameraImpulses::CameraImpulses(Scene& scene) : _scene(scene) { _scene.AddSystem(*this); }

CameraImpulses::~CameraImpulses() { _scene.RemoveSystem(*this); }

void CameraImpulses::Add(const CameraImpulseSource& source, const CameraImpulse& impulse) {
    _ring[_next] = impulse;
    _next = (_next + 1) % Capacity;
    _count = std::min(_count + 1, Capacity);
    ++_fired;
    if (Observer observer = ObserverSlot()) {
        observer(source, impulse);
    }
}

const CameraImpulse& CameraImpulses::Recent(std::size_t age) const {
    assert(age < _count && "no impulse that far back; check Count() first");
    // Adding Capacity first keeps the unsigned index from going below zero: with `_next` 0 and
    // `age` 0, the latest impulse is in slot (0 + 32 - 1 - 0) % 32 = 31.
    return _ring[(_next + Capacity - 1 - age) % Capacity];
}

Vec3 CameraImpulses::ShakeAt(double time, Vec3 at) const {
    Vec3 offset{0.0f};
    for (std::size_t age = 0; age < _count; ++age) {
        offset += Recent(age).OffsetAt(time, at);
    }
    return offset;
}

}  // namespace Platform
