#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/MainThread.h"

namespace engine {

/// The click listeners of a button, called in the order they were added. A listener added with
/// an owner's life is skipped (and dropped) once the owner is gone. Listeners added or removed
/// during a call take effect from the next call.
class ClickEvent {
  public:
    using Listener = std::function<void()>;

    /// Adds a listener; returns a key for Remove.
    int Add(Listener listener);
    /// Adds a listener that ends with `owner`'s life.
    int Add(Listener listener, LifeToken owner);
    /// Removes the listener added under `key`; nothing when there is none.
    void Remove(int key);
    /// Removes every listener.
    void Clear();
    /// Calls every live listener.
    void Invoke();
    /// Number of live listeners.
    std::size_t Count() const;

  private:
    struct Entry {
        int key = 0;
        Listener listener;
        bool hasOwner = false;
        LifeToken owner;
    };
    std::vector<Entry> entries;
    int nextKey = 1;
};

}  // namespace engine
