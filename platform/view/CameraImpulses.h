#pragma once

#include "platform/scene/FrameSystem.h"
#include "platform/view/CameraImpulse.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Platform {

class CameraImpulseSource;
class Scene;

// The scene's record of camera shakes (`scene.GetService<CameraImpulses>()`): the latest
// impulses fired, in a fixed ring that overwrites the oldest, for the cameras' shake
// listener to sum. One observer for the whole run hears every fire, so the runner can log
// it; set it once, before the first scene.
class CameraImpulses final : public FrameSystem {
public:
    // Far more than can shake at once: a shake lasts a fraction of a second.
    static constexpr std::size_t Capacity = 32;
    using Observer = void (*)(const CameraImpulseSource& source, const CameraImpulse& impulse);

    static void SetObserver(Observer observer);

    explicit CameraImpulses(Scene& scene);
    ~CameraImpulses() override;
    CameraImpulses(const CameraImpulses&) = delete;
    CameraImpulses& operator=(const CameraImpulses&) = delete;

    void Add(const CameraImpulseSource& source, const CameraImpulse& impulse);

    // Held impulses, at most Capacity.
    std::size_t Count() const { return _count; }
    // The held impulse `age` fires back: 0 is the latest. `age` must be below Count().
    const CameraImpulse& Recent(std::size_t age) const;
    // Every impulse fired in this scene, held or overwritten.
    std::int64_t FiredCount() const { return _fired; }

    // The summed offset of every held impulse for a listener at `at`, at game time `time`.
    Vec3 ShakeAt(double time, Vec3 at) const;

private:
    Scene& _scene;
    std::array<CameraImpulse, Capacity> _ring{};
    std::size_t _next = 0;  // where the next fire goes
    std::size_t _count = 0;
    std::int64_t _fired = 0;
};

}  // namespace Platform
