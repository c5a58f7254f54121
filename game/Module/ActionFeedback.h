#pragma once

#include <memory>

#include "engine/core/Vec2.h"
#include "game/Module/Base/MySingleton.h"
#include "game/Module/FeedbackEffect.h"

class CollectionItemData;
class ThePartOfItemManager;
namespace engine {
class AudioClipAsset;
class Object;
}  // namespace engine

/// What the player sees and hears after an action, the same for every kind of thing: a refused
/// move (a locked door or cabinet, a wrong item, a wrong code or order) shakes what was tapped
/// and sounds locked; a solved puzzle settles its pieces and chimes; a picked-up item flies to
/// its slot. The shared sounds are authored on the one instance; without it the motions still
/// run and only the shared sounds are missing.
class ActionFeedback : public MySingleton<ActionFeedback> {
  public:
    using Clip = std::shared_ptr<const engine::AudioClipAsset>;

    /// The locked sound of a refused move that has none of its own.
    Clip auRefused;
    /// The chime of a solved puzzle that has none of its own.
    Clip auSolved;

    /// A refused move on `at`: a short shake and `ownSound`, or the shared locked sound.
    static void Refuse(engine::Object* at, const Clip& ownSound = nullptr);
    /// A refused item: as Refuse, and the item is put back in the bar unselected, since the
    /// player means to try something else.
    static void RefuseItem(engine::Object* at, const Clip& ownSound = nullptr);
    /// A tap that changes nothing on `at`: a small shake, no sound of its own (the tapped
    /// thing plays its touch sound).
    static void Nudge(engine::Object* at);
    /// A puzzle on `at` became solved: its pieces settle under a fading glow, the note line says
    /// so; the shared chime plays unless the puzzle chimed with its own.
    static void Solved(engine::Object* at, bool hasOwnChime);
    /// An item was put in place on `at` (a key in its lock, a handle on its door): `at`
    /// settles and the shared chime plays, whether or not more parts are still missing.
    static void Fitted(engine::Object* at);
    /// The icon of `item` flies from `fromScreen` (pixels, origin bottom-left) to the slot of
    /// the bar that now holds it.
    static void FlyToSlot(const CollectionItemData& item, engine::Vec2 fromScreen);
    /// Ends the selection in the inventory bar.
    static void Unselect();
    /// Offers the selected item to `part` for the object `at`: true when the item was taken.
    /// A selected item the part does not need is refused (RefuseItem with `ownSound`); a tap
    /// with nothing selected on an incomplete part is refused too when `refuseEmpty`.
    static bool Offer(ThePartOfItemManager& part, engine::Object* at,
                      const Clip& ownSound = nullptr, bool refuseEmpty = true);
    /// True while an effect of `kind` runs anywhere in the scene.
    static bool IsRunning(FeedbackEffect::KIND kind);

  private:
    /// A warm veil over the room that fades.
    static void Glow();
    static void Play(engine::Object* at, FeedbackEffect::KIND kind, float reach = 0.12f);
    static void PlayShared(const Clip& own, Clip ActionFeedback::*shared);
};
