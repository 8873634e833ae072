#pragma once

#include "platform/scene/LiveObject.h"

#include <cassert>
#include <type_traits>

namespace Platform {

// A checked reference to a scene object, transform or component. It never
// dangles: once the target is destroyed, Get() returns nullptr.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target), _id(target ? target->GetLiveId() : LiveId{}) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return LiveObject::IsAlive(_id) ? _target : nullptr; }
    bool IsAlive() const { return LiveObject::IsAlive(_id); }
    explicit operator bool() const { return IsAlive(); }

    T* operator->() const {
        T* target = Get();
        assert(target && "Ref used after its target was destroyed; check it first");
        return target;
    }
    T& operator*() const { return *operator->(); }

    // Same target, or both null or dead.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    LiveId _id;
};

}  // namespace Platform
