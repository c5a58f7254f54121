#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/MainThread.h"

namespace engine {

/// Weak reference to a scene object or component. It reads as absent (Get() == nullptr) once its
/// target has been destroyed, also after the world itself is gone.
template <class T>
class Ref {
  public:
    using Target = T;

    /// Refers to nothing.
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `target` (or to nothing when null).
    Ref(T* target) : ptr(target) {
        if (target) life = target->Life();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    /// The target, or nullptr when it is absent or destroyed.
    T* Get() const { return ptr && !life.expired() ? ptr : nullptr; }
    /// True while the target lives.
    explicit operator bool() const { return Get() != nullptr; }
    /// The target (nullptr when absent).
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// Forgets the target.
    void Reset() {
        ptr = nullptr;
        life.reset();
    }

    /// Same target (two absent references are equal).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        if constexpr (std::is_convertible_v<U*, T*>)
            return Get() == static_cast<T*>(o.Get());
        else if constexpr (std::is_convertible_v<T*, U*>)
            return static_cast<U*>(Get()) == o.Get();
        else
            return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    T* ptr = nullptr;
    LifeToken life;
};

}  // namespace engine
