/*
 * Keeps click listeners in insertion order under keys that both Add overloads draw from one rising
 * counter, so a removed key is not handed out again by later adds. Expired owners are skipped by
 * Invoke and Count, but their entries are erased only at the end of Invoke.
 */
#include "engine/ui/ClickEvent.h"

#include <algorithm>

namespace engine {

int ClickEvent::Add(Listener listener) {
    const int key = nextKey++;
    entries.push_back(Entry{key, std::move(listener), false, {}});
    return key;
}

int ClickEvent::Add(Listener listener, LifeToken owner) {
    const int key = nextKey++;
    entries.push_back(Entry{key, std::move(listener), true, std::move(owner)});
    return key;
}

void ClickEvent::Remove(int key) {
    std::erase_if(entries, [key](const Entry& e) { return e.key == key; });
}

void ClickEvent::Clear() {
    entries.clear();
}

void ClickEvent::Invoke() {
    // A listener may remove itself or close the popup that owns this button: call a snapshot,
    // skipping entries removed meanwhile.
    const std::vector<Entry> snapshot = entries;
    // If listener 1 removes 3 and adds 4, this pass still calls 2, skips 3 and leaves 4 for the
    // next click.
    for (const Entry& e : snapshot) {
        if (e.hasOwner && e.owner.expired()) continue;
        const bool stillThere = std::any_of(entries.begin(), entries.end(),
                                            [&](const Entry& live) { return live.key == e.key; });
        if (!stillThere) continue;
        // Calling an empty std::function would throw, so an empty listener is passed over.
        if (e.listener) e.listener();
    }
    std::erase_if(entries, [](const Entry& e) { return e.hasOwner && e.owner.expired(); });
}

std::size_t ClickEvent::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [](const Entry& e) { return !e.hasOwner || !e.owner.expired(); }));
}

}  // namespace engine
