#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

/// Base of every one-instance manager: the first instance of T is the one the game reaches;
/// a later one (brought by a newly loaded scene) is removed with its whole scene object.
template <class T>
class MySingleton : public engine::Component {
  public:
    /// When true, the accepted instance's scene object survives scene loads.
    bool isDontDestroyMe = false;

    /// The accepted instance, or null when none is alive.
    static T* GetInstance() { return _instance.Get(); }

    void OnCreate() override { RegisterSingleton(); }

  protected:
    /// The creation step. Returns false when this component is a duplicate that is being
    /// removed; derived managers then skip their own creation work, so the accepted instance's
    /// state is never touched by a newcomer.
    bool RegisterSingleton() {
        if (T* accepted = _instance.Get(); accepted && accepted != this) {
            GetWorld()->Destroy(GetObject());
            return false;
        }
        _instance = static_cast<T*>(this);
        if (isDontDestroyMe) GetObject()->DontDestroyOnLoad();
        return true;
    }

    /// True when this component is the accepted instance.
    bool IsAcceptedInstance() const { return _instance.Get() == static_cast<const T*>(this); }

  private:
    static inline engine::Ref<T> _instance;
};
