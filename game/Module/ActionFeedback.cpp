/*
 * Answers a player's action with short motions and sounds. The public calls are static and mostly
 * combine Play, which runs a FeedbackEffect on the target object, with PlayShared, which chooses
 * between the caller's clip and a shared one. Offer builds on them: it hands the selected item to
 * a part and picks the answer from the result. Glow and FlyToSlot create objects of their own on
 * the inventory bar's canvas instead. A missing gameplay, canvas or audio manager only skips the
 * step that needs it.
 */
#include "game/Module/ActionFeedback.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/CollectionItemButton.h"
#include "game/Scripobject/CollectionItemData.h"

KEYHOLE_REFLECT(ActionFeedback, engine::Component, FIELD(auRefused), FIELD(auSolved))

namespace {

constexpr float kShakeSeconds = 0.4f;
// Play's default reach in the header repeats this value, and Refuse relies on that default. Change
// both together, or Nudge is no longer half of a refusal.
constexpr float kShakeReach = 0.12f;
constexpr float kSettleSeconds = 0.5f;
constexpr float kFlySeconds = 0.45f;
constexpr float kGlowSeconds = 0.7f;

void PlayOneShot(const ActionFeedback::Clip& clip) {
    if (!clip) return;
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlayOneShot(clip, 1.f);
}

// The slot of the bar that shows `item`, or nothing.
CollectionItemButton* SlotOf(const CollectionItemData& item) {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
    if (!gameplay) return nullptr;
    // Slots are matched by the address of the item data, so an equal copy finds nothing. Hidden
    // slots are passed over because they have no visible place to fly to.
    for (const auto& ref : gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON)
        if (CollectionItemButton* slot = ref.Get();
            slot && slot->DATA().get() == &item && slot->GetObject()->ActiveInHierarchy())
            return slot;
    return nullptr;
}

// The canvas of the gameplay's inventory bar, or nothing outside the gameplay.
engine::Canvas* BarCanvas() {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
    if (!gameplay) return nullptr;
    // The first slot that yields a canvas stands for the whole bar. Unlike in SlotOf, the slot may
    // be inactive or empty.
    for (const auto& ref : gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON)
        if (CollectionItemButton* slot = ref.Get())
            if (auto* rect = slot->GetObject()->GetComponent<engine::RectTransform>())
                if (engine::Canvas* canvas = rect->GetCanvas()) return canvas;
    return nullptr;
}

}  // namespace

void ActionFeedback::PlayShared(const Clip& own, Clip ActionFeedback::*shared) {
    if (own) {
        PlayOneShot(own);
        return;
    }
    // The member pointer lets callers name a shared clip without having an instance. Only this
    // fallback needs one; a clip of the caller's own plays without it.
    if (ActionFeedback* feedback = GetInstance()) PlayOneShot(feedback->*shared);
}

void ActionFeedback::Play(engine::Object* at, FeedbackEffect::KIND kind, float reach) {
    if (!at || at->IsDestroying()) return;
    FeedbackEffect* effect = nullptr;
    // An effect of the same kind already on the object is reused, so repeated taps do not pile up
    // components. With several of that kind, the last one found is played.
    for (FeedbackEffect* each : at->GetComponents<FeedbackEffect>())
        if (each->eKind == kind) effect = each;
    if (!effect) {
        effect = at->AddComponent<FeedbackEffect>();
        effect->eKind = kind;
        // Set only on a new effect; one that was already on the object keeps its own duration.
        effect->fSeconds = kind == FeedbackEffect::KIND::shake ? kShakeSeconds : kSettleSeconds;
    }
    // Written on every call because nudges and refusals share one shake effect: after a nudge left
    // 0.06, a refusal must bring back 0.12. The settle effect ignores `reach`.
    if (kind == FeedbackEffect::KIND::shake) effect->fAmplitude = reach;
    effect->Play();
}

void ActionFeedback::Refuse(engine::Object* at, const Clip& ownSound) {
    Play(at, FeedbackEffect::KIND::shake);
    PlayShared(ownSound, &ActionFeedback::auRefused);
}

void ActionFeedback::Nudge(engine::Object* at) {
    // Half the reach of a refusal: an answer, not a no.
    Play(at, FeedbackEffect::KIND::shake, kShakeReach * 0.5f);
}

void ActionFeedback::RefuseItem(engine::Object* at, const Clip& ownSound) {
    Refuse(at, ownSound);
    Unselect();
}

void ActionFeedback::Solved(engine::Object* at, bool hasOwnChime) {
    Play(at, FeedbackEffect::KIND::settle);
    Glow();
    // Said in words too: the puzzle may close, or its buttons go, before the glow is noticed.
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance())
        gameplay->thisNoteText.ShowContenct("Solved!");
    // The null clip makes PlayShared fall through to the shared chime.
    if (!hasOwnChime) PlayShared(nullptr, &ActionFeedback::auSolved);
}

void ActionFeedback::Fitted(engine::Object* at) {
    Play(at, FeedbackEffect::KIND::settle);
    PlayShared(nullptr, &ActionFeedback::auSolved);
}

void ActionFeedback::Unselect() {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
    if (!gameplay) return;
    for (const auto& ref : gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON)
        if (CollectionItemButton* slot = ref.Get(); slot && slot->IS_CHOOSING())
            slot->IS_CHOOSING(false);
}

bool ActionFeedback::Offer(ThePartOfItemManager& part, engine::Object* at, const Clip& ownSound,
                           bool refuseEmpty) {
    const TheCollectionItemManager::Data selected =
        TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE();
    // The part is asked even when nothing is selected, so `selected` may be null here.
    const bool taken = part.AddCollectionData(selected);
    if (taken) Fitted(at);
    // A part that is already complete and takes nothing gives no answer at all: no shake, no
    // sound, and the selection stays.
    if (taken || part.isComplete()) return taken;
    // Only an incomplete part gets here. A wrong item shakes `at` and is unselected; an empty hand
    // shakes it only with `refuseEmpty`, and otherwise the call returns false silently.
    if (selected)
        RefuseItem(at, ownSound);
    else if (refuseEmpty)
        Refuse(at, ownSound);
    return taken;
}

void ActionFeedback::FlyToSlot(const CollectionItemData& item, engine::Vec2 fromScreen) {
    // The item must already be in the bar when this is called, since its slot is the target.
    // Without a visible slot nothing flies.
    CollectionItemButton* slot = SlotOf(item);
    engine::RectTransform* slotRect =
        slot ? slot->GetObject()->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = slotRect ? slotRect->GetCanvas() : nullptr;
    if (!canvas) return;
    const engine::Vec2 screen{static_cast<float>(engine::App::ScreenWidth()),
                              static_cast<float>(engine::App::ScreenHeight())};
    // The screen size is the divisor for both end points below.
    if (screen.x <= 0 || screen.y <= 0) return;
    const engine::ScreenRect to = slotRect->GetScreenRect();
    engine::Object* icon = canvas->GetWorld()->CreateObject("FlyingItem", canvas->GetObject());
    auto* rect = icon->AddComponent<engine::RectTransform>();
    rect->sizeDelta = slotRect->RectSize();
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite = item.sprICON_UI();
    image->preserveAspect = true;
    // The icon crosses the screen above other UI, so it must not catch taps meant for what lies
    // beneath.
    image->raycastTarget = false;
    auto* effect = icon->AddComponent<FeedbackEffect>();
    effect->eKind = FeedbackEffect::KIND::fly;
    effect->fSeconds = kFlySeconds;
    // Both ends are stored as fractions of the screen, the target being the slot's center. On a
    // 1920x1080 screen, a start at (960, 270) becomes (0.5, 0.25), and a slot at x 1800 with width
    // 120 gives 1860 / 1920, about 0.97.
    effect->vFrom = {fromScreen.x / screen.x, fromScreen.y / screen.y};
    effect->vTo = {(to.x + to.width * 0.5f) / screen.x, (to.y + to.height * 0.5f) / screen.y};
    effect->Play();
}

void ActionFeedback::Glow() {
    engine::Canvas* canvas = BarCanvas();
    if (!canvas) return;
    engine::Object* veil = canvas->GetWorld()->CreateObject("SolvedGlow", canvas->GetObject());
    // Under the buttons, over the room.
    veil->GetTransform()->SetAsFirstSibling();
    veil->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = veil->AddComponent<engine::Image>();
    // Alpha starts at 0, so the stretched veil does not flash at full strength before the effect
    // runs.
    image->color = engine::Color{1.0f, 0.86f, 0.45f, 0.0f};
    image->raycastTarget = false;
    auto* effect = veil->AddComponent<FeedbackEffect>();
    effect->eKind = FeedbackEffect::KIND::glow;
    effect->fSeconds = kGlowSeconds;
    effect->fAmplitude = 0.3f;
    effect->Play();
}

bool ActionFeedback::IsRunning(FeedbackEffect::KIND kind) {
    engine::World* world = engine::World::Current();
    if (!world) return false;
    // Objects that survive scene loads live outside the active scene, so both scenes are searched.
    for (const engine::Scene* scene : {world->ActiveScene(), world->PersistentScene()}) {
        if (!scene) continue;
        for (engine::Object* root : scene->RootObjects())
            for (FeedbackEffect* effect : root->GetComponentsInChildren<FeedbackEffect>())
                if (effect->eKind == kind && effect->IsRunning()) return true;
    }
    return false;
}
