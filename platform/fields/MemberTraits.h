#pragma once

namespace Platform {

// The class that declares a pointer-to-member-function type.
template <class>
struct MemberOwner;

template <class C, class R, class... Args>
struct MemberOwner<R (C::*)(Args...)> {
    using Type = C;
};

template <class C, class R, class... Args>
struct MemberOwner<R (C::*)(Args...) const> {
    using Type = C;
};

}  // namespace Platform
