#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MainThread.h"

namespace engine {

/// Identity of a subscribed handler, so the same handler can be removed again: the subscribing
/// object and the bytes of its member-function pointer (or any tag the caller chooses).
struct HandlerKey {
    const void* object = nullptr;
    std::string tag;

    bool operator==(const HandlerKey&) const = default;

    template <class T, class Method>
    static HandlerKey Of(const T* object, Method method) {
        HandlerKey key;
        key.object = object;
        key.tag.resize(sizeof(Method));
        std::memcpy(key.tag.data(), &method, sizeof(Method));
        return key;
    }
};

/// Synchronous publish-subscribe channel. Handlers run in subscription order on the poster's
/// thread; a handler may post again and that nested post is delivered in full first. Every
/// subscription may carry its owner's life: once the owner is gone its handler is never called.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    /// Appends a subscription that lives as long as the channel. The same key may be subscribed
    /// several times; each subscription is called.
    void Subscribe(HandlerKey key, Handler handler) {
        Add(std::move(key), std::move(handler), false, {});
    }

    /// Appends a subscription that ends with its owner's life.
    void Subscribe(HandlerKey key, Handler handler, LifeToken owner) {
        Add(std::move(key), std::move(handler), true, std::move(owner));
    }

    /// Subscribes `object->method`, tied to the object's life (`object->Life()`).
    template <class T, class R, class... MArgs>
    void Subscribe(T* object, R (T::*method)(MArgs...)) {
        Subscribe(
            HandlerKey::Of(object, method),
            [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); },
            object->Life());
    }

    /// Removes the most recently added subscription with this key; nothing when there is none.
    void Unsubscribe(const HandlerKey& key) {
        // Subscriptions made during a delivery are the most recent ones.
        for (std::size_t i = pending.size(); i-- > 0;) {
            if (pending[i].key == key) {
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
        for (std::size_t i = entries.size(); i-- > 0;) {
            Entry& entry = entries[i];
            if (!entry.removed && entry.key == key) {
                entry.removed = true;
                needsCompaction = true;
                CompactIfIdle();
                return;
            }
        }
    }

    template <class T, class R, class... MArgs>
    void Unsubscribe(T* object, R (T::*method)(MArgs...)) {
        Unsubscribe(HandlerKey::Of(object, method));
    }

    /// Calls every live handler with the arguments. Subscriptions added during the delivery wait
    /// for the next post; ones removed during it are skipped.
    void Post(Args... args) {
        const std::size_t count = entries.size();
        if (count == 0) return;
        ++depth;
        for (std::size_t i = 0; i < count; ++i) {
            // Entries neither move nor vanish while a delivery runs: subscriptions made meanwhile
            // wait in `pending` and removals only mark.
            Entry& entry = entries[i];
            if (entry.removed) continue;
            if (entry.hasOwner && entry.owner.expired()) {
                entry.removed = true;
                needsCompaction = true;
                continue;
            }
            entry.handler(args...);
        }
        --depth;
        if (needsCompaction || !pending.empty()) CompactIfIdle();
    }

    /// Number of subscriptions whose owner is alive.
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& entry : entries) {
            if (!entry.removed && (!entry.hasOwner || !entry.owner.expired())) ++count;
        }
        for (const auto& entry : pending) {
            if (!entry.hasOwner || !entry.owner.expired()) ++count;
        }
        return count;
    }

    /// Drops every subscription (tests only; the game's channels live as long as the process).
    void Clear() {
        for (auto& entry : entries) entry.removed = true;
        pending.clear();
        needsCompaction = true;
        CompactIfIdle();
    }

  private:
    struct Entry {
        HandlerKey key;
        Handler handler;
        bool hasOwner = false;
        bool removed = false;
        LifeToken owner;
    };

    void Add(HandlerKey key, Handler handler, bool hasOwner, LifeToken owner) {
        Entry entry{std::move(key), std::move(handler), hasOwner, false, std::move(owner)};
        if (depth > 0) {
            pending.push_back(std::move(entry));
        } else {
            entries.push_back(std::move(entry));
        }
    }

    // Entries are only erased or added when no delivery is running, so a handler that is
    // executing is never moved or freed under itself.
    void CompactIfIdle() {
        if (depth > 0) return;
        if (needsCompaction) {
            std::erase_if(entries, [](const Entry& entry) { return entry.removed; });
            needsCompaction = false;
        }
        if (!pending.empty()) {
            for (auto& entry : pending) entries.push_back(std::move(entry));
            pending.clear();
        }
    }

    std::vector<Entry> entries;
    std::vector<Entry> pending;
    int depth = 0;
    bool needsCompaction = false;
};

}  // namespace engine
