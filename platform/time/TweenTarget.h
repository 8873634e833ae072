#pragma once

#include "platform/scene/LiveObject.h"
#include "platform/scene/Ref.h"

#include <concepts>

namespace Platform {

template <class T>
concept HasLiveId = requires(const T& object) {
    { object.GetLiveId() } -> std::same_as<LiveId>;
};

// What a tween or delayed call works on: the address KillAll and CompleteAll
// find it by and, for scene objects, transforms and components, the life whose
// end stops it without touching anything.
class TweenTarget {
public:
    // No target: found by no KillAll, stopped by no death.
    TweenTarget() = default;

    template <HasLiveId T>
    TweenTarget(const T& object) : _key(&object), _life(object.GetLiveId()), _checked(true) {}

    // A dead reference makes a target that is dead from the start.
    template <HasLiveId T>
    TweenTarget(const Ref<T>& ref) : _checked(true) {
        if (const T* object = ref.Get()) {
            _key = object;
            _life = object->GetLiveId();
        }
    }

    // Something outside the scene's checked references; whoever starts the
    // tween keeps it alive for as long as the tween runs.
    static TweenTarget Unchecked(const void* key) {
        TweenTarget target;
        target._key = key;
        return target;
    }

    const void* Key() const { return _key; }
    bool IsAlive() const { return !_checked || LiveObject::IsAlive(_life); }

private:
    const void* _key = nullptr;
    LiveId _life;
    bool _checked = false;
};

}  // namespace Platform
