/*
 * Supplies the checks by which a walkthrough compares its expectations with the running game.
 * Register ties each key to a reader, and a reader returns an empty string when the expectation
 * holds, otherwise a sentence saying what was found instead. The readers look at the live
 * managers, scenes and player record at the moment they are called and change none of them. A
 * missing manager or record is reported as its own failure. Two further hooks find an item's
 * inventory slot and tell whether a save exists.
 */
#include "game/Module/GameWalkthroughReadings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/frontend/WalkthroughReadings.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/render/TextLabel.h"
#include "engine/services/AdScreen.h"
#include "engine/storage/ProtectedFileStore.h"
#include "game/Maincode/MainCode_Intro.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/CollectionItemButton.h"
#include "game/Module/DialogBox.h"
#include "game/Module/Rooms/Room.h"
#include "game/Popups/Popup.h"
#include "game/Scripobject/CollectionItemData.h"

namespace {

using Kind = engine::WalkthroughValue::Kind;
using Context = engine::WalkthroughReadings::Context;
using Value = engine::WalkthroughValue;

// Dumping through JSON adds the quotation marks and escapes special characters, so blanks and line
// breaks in a name stay visible in a message.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

// Null both when there is no data manager and when it holds no record; the callers turn either
// case into a failure message.
const TheDataManager::ThePlayerData* Record() {
    const TheDataManager* data = TheDataManager::GetInstance();
    return data ? data->PLAYER_DATA.get() : nullptr;
}

// Every id of `expected` must be in the record's list `name`.
std::string Contains(const std::vector<std::string>* list, const std::string& name,
                     const Value& expected) {
    // A null list stands for a missing record, which fails even when no ids are expected.
    if (!list) return "there is no player record";
    // Extra ids in the record do not matter, and the first missing one ends the search. Expecting
    // a and b from a "used" list that holds just a gives: used lacks "b" (used: ["a"]).
    for (const std::string& id : expected.list)
        if (std::find(list->begin(), list->end(), id) == list->end())
            return name + " lacks " + Quoted(id) + " (" + name + ": " +
                   nlohmann::json(*list).dump() + ")";
    return {};
}

// A value without a registered name is shown as its number, so the message still identifies the
// popup.
std::string PopupName(TheUIManager::POP_UP popup) {
    const std::string* name =
        engine::EnumInfoOf<TheUIManager::POP_UP>().NameOf(static_cast<std::int64_t>(popup));
    return name ? *name : std::to_string(static_cast<int>(popup));
}

// The popups on screen now, by name.
std::vector<std::string> ShowingPopups(const TheUIManager& ui) {
    // An entry whose popup is gone, or whose object is inactive, is left out even though it is
    // still in the manager's list.
    std::vector<std::string> names;
    for (const auto& ref : ui.LIST_SHOWING_POPUP)
        if (const Popup* popup = ref.Get(); popup && popup->GetObject()->ActiveInHierarchy())
            names.push_back(PopupName(popup->ePopup));
    return names;
}

std::string ReadPopup(const Value& expected, const Context&) {
    const TheUIManager* ui = TheUIManager::GetInstance();
    if (!ui) return "there is no UI manager";
    const std::vector<std::string> showing = ShowingPopups(*ui);
    const std::string list = showing.empty() ? "none" : nlohmann::json(showing).dump();
    // The word "none" is handled before the enum lookup, which would otherwise reject it or take
    // it for a popup's name.
    if (expected.text == "none") return showing.empty() ? std::string() : "popups showing: " + list;
    const auto popup = engine::EnumInfoOf<TheUIManager::POP_UP>().ValueOf(expected.text);
    // An unknown name gets its own message, so a misspelt expectation is not mistaken for a popup
    // that failed to open.
    if (!popup) return Quoted(expected.text) + " names no popup";
    // The manager decides about a named popup; other popups showing at the same time do not make
    // the check fail.
    if (ui->IsShowing(static_cast<TheUIManager::POP_UP>(*popup))) return {};
    return "popups showing: " + list;
}

std::string ReadRoom(const Value& expected, const Context&) {
    const TheRoomManager* rooms = TheRoomManager::GetInstance();
    if (!rooms) return "there is no room manager";
    const Room* room = rooms->CURRENT_ROOM();
    // Rooms are compared by the name of their scene object, and "none" matches when there is no
    // current room.
    const std::string name = room ? room->GetObject()->Name() : "none";
    return name == expected.text ? std::string() : "room is " + Quoted(name);
}

std::string ReadSelected(const Value& expected, const Context&) {
    // The selection is read through a static call, so the inventory's existence is checked
    // separately; otherwise a missing inventory could pass as "none" selected.
    if (!TheCollectionItemManager::GetInstance()) return "there is no inventory";
    const TheCollectionItemManager::Data item =
        TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE();
    const std::string id = item ? item->strId : "none";
    return id == expected.text ? std::string() : "selected is " + Quoted(id);
}

std::string ReadCoins(const Value& expected, const Context&) {
    const TheDataManager* data = TheDataManager::GetInstance();
    if (!data || !data->PLAYER_DATA) return "there is no player record";
    // The coin count must match exactly; having more than expected fails too.
    const int coins = data->iPLAYER_GEM();
    return coins == expected.number ? std::string() : "coins are " + std::to_string(coins);
}

// "removed" once the player bought remove-ads, else "shown".
std::string ReadAds(const Value& expected, const Context&) {
    const TheAdsManager* ads = TheAdsManager::Instance.Get();
    if (!ads) return "there is no ads manager";
    const std::string state = ads->IS_REMOVED_ADS() ? "removed" : "shown";
    return state == expected.text ? std::string() : "ads are " + Quoted(state);
}

// The full-screen advert card on screen: "rewarded", "interstitial" or "none".
std::string ReadAdvert(const Value& expected, const Context&) {
    // No card on screen reads as "none", so a walkthrough can also expect that no advert is
    // showing.
    const auto card = engine::AdScreen::CurrentCard();
    const std::string kind = card ? engine::AdFormatName(card->format) : "none";
    return kind == expected.text ? std::string() : "advert on screen: " + Quoted(kind);
}

// The shown slot of the inventory bar that holds the item.
engine::Object* FindSlot(const std::string& itemId, std::string& why) {
    const engine::World* world = engine::World::Current();
    // The comma expression stores the reason in why and then returns null. The reason is written
    // just on the failing paths, so it means something only when the result is null.
    if (!world || !world->ActiveScene()) return why = "there is no scene", nullptr;
    // Searches the active scene alone and returns the first match; slots without data are passed
    // over.
    for (engine::Object* root : world->ActiveScene()->RootObjects())
        for (CollectionItemButton* slot : root->GetComponentsInChildren<CollectionItemButton>())
            if (slot->DATA() && slot->DATA()->strId == itemId) return slot->GetObject();
    why = "no slot of the inventory bar holds " + Quoted(itemId);
    return nullptr;
}

// Either file is enough, so a save still being written counts as well.
bool HoldsSave() {
    // The data manager's save and the plain copy it leaves only while writing.
    return engine::ProtectedFileStore("playerdata1").Exists() ||
           TheDataManager::PathOfData().isPlayerDataExits();
}

// The object at `path` below a root of the active or the kept scene (first match per name).
engine::Object* FindPath(const std::string& path) {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // Splits at the first slash: "House/Door/Leaf" looks for a root "House" and then "Door/Leaf"
    // below it. Without a slash the whole text is the root's name.
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    // The active scene comes first, so it wins when both scenes hold the same path.
    for (const engine::Scene* scene : {world->ActiveScene(), world->PersistentScene()}) {
        if (!scene) continue;
        for (engine::Object* root : scene->RootObjects()) {
            if (root->Name() != rootName) continue;
            if (slash == std::string::npos) return root;
            // A root with the right name but without the rest of the path does not end the search;
            // a later root of the same name may still have it.
            if (engine::Object* found = root->Find(std::string_view(path).substr(slash + 1)))
                return found;
        }
    }
    return nullptr;
}

std::string ReadShown(const Value& expected, const Context&) {
    const engine::Object* object = FindPath(expected.text);
    if (!object) return "there is no " + Quoted(expected.text);
    // An object that is itself switched on still counts as hidden while one of its parents is
    // inactive.
    return object->ActiveInHierarchy() ? std::string() : Quoted(expected.text) + " is hidden";
}

// A button or panel the player must not be offered: gone or inactive.
std::string ReadHidden(const Value& expected, const Context&) {
    // A path that leads to no object passes here, whereas ReadShown fails on it.
    const engine::Object* object = FindPath(expected.text);
    return object && object->ActiveInHierarchy() ? Quoted(expected.text) + " is shown"
                                                 : std::string();
}

// The line in the speech box on screen: the intro's text board or a dialog box.
std::string ReadSpeech(const Value& expected, const Context&) {
    // Gathers the lines of the intro board and of the active dialog boxes in both scenes. One
    // exact match is enough, and on failure the whole collection goes into the message.
    std::vector<std::string> showing;
    if (const MainCode_Intro* intro = MainCode_Intro::GetInstance();
        intro && intro->thisTextBoard.IS_ACTIVE() && intro->thisTextBoard.txtContent)
        showing.push_back(intro->thisTextBoard.txtContent->text);
    if (engine::World* world = engine::World::Current()) {
        for (const engine::Scene* scene : {world->ActiveScene(), world->PersistentScene()}) {
            if (!scene) continue;
            for (const engine::Object* root : scene->RootObjects())
                for (const DialogBox* dialog : root->GetComponentsInChildren<DialogBox>())
                    if (dialog->IS_ACTIVE()) showing.push_back(dialog->TxtContent());
        }
    }
    if (std::find(showing.begin(), showing.end(), expected.text) != showing.end()) return {};
    return showing.empty() ? "no speech box is showing"
                           : "the speech box says " + nlohmann::json(showing).dump();
}

// The clip the music source plays now, by name ("none" when it is silent).
std::string ReadMusic(const Value& expected, const Context&) {
    const TheAudioManager* audio = TheAudioManager::GetInstance();
    const engine::AudioSource* source = audio ? audio->MUSIC._audioSource.Get() : nullptr;
    // A missing source fails even when "none" is expected; silence has to come from a source that
    // exists.
    if (!source) return "there is no music source";
    const auto clip = source->GetClip();
    // A clip that is loaded but not playing reads as "none".
    const std::string playing = source->IsPlaying() && clip ? clip->Name() : "none";
    return playing == expected.text ? std::string() : "the music is " + Quoted(playing);
}

// A one-shot of the clip with this name sounds on the effects source now.
std::string ReadSound(const Value& expected, const Context&) {
    TheAudioManager* audio = TheAudioManager::GetInstance();
    engine::AudioSource* source = audio ? audio->SOUND._audioSource.Get() : nullptr;
    if (!source) return "there is no sound source";
    // Asks about the named clip alone, so other effects may sound at the same time.
    return source->State().IsSoundingOneShot(expected.text)
               ? std::string()
               : "no " + Quoted(expected.text) + " is sounding";
}

// "shake", "settle" or "fly": such an answer to an action is running now; "none": none is.
std::string ReadEffect(const Value& expected, const Context&) {
    if (expected.text == "none") {
        // "none" covers just the kinds listed here, so a new kind has to be added to this list or
        // it would go unnoticed while running.
        for (const auto kind : {FeedbackEffect::KIND::shake, FeedbackEffect::KIND::settle,
                                FeedbackEffect::KIND::fly, FeedbackEffect::KIND::glow})
            if (ActionFeedback::IsRunning(kind))
                return "a " +
                       *engine::EnumInfoOf<FeedbackEffect::KIND>().NameOf(
                           static_cast<std::int64_t>(kind)) +
                       " is running";
        return {};
    }
    // The names accepted are those of the enum's registration in FeedbackEffect.cpp.
    const auto kind = engine::EnumInfoOf<FeedbackEffect::KIND>().ValueOf(expected.text);
    if (!kind) return Quoted(expected.text) + " names no effect (shake, settle, fly, glow)";
    return ActionFeedback::IsRunning(static_cast<FeedbackEffect::KIND>(*kind))
               ? std::string()
               : "no " + Quoted(expected.text) + " is running";
}

// The value itself is not used; initialising it is what runs Register, which returns true so that
// it can stand here.
const bool kRegistered = GameWalkthroughReadings::Register();

}  // namespace

// The kind given with each key has to fit the field its reader uses: text for most, list for the
// three that go through Contains, number for coins.
bool GameWalkthroughReadings::Register() {
    using engine::WalkthroughReadings;
    WalkthroughReadings::Add("room", Kind::Text, ReadRoom);
    // Passes the address of the list inside the record, or null without a record, so Contains can
    // tell a missing record from an empty list.
    WalkthroughReadings::Add("solved", Kind::TextList, [](const Value& v, const Context&) {
        const auto* record = Record();
        return Contains(record ? &record->thisTheStatusOfPuzzles.ListUnlockedPuzzleID : nullptr,
                        "solved", v);
    });
    WalkthroughReadings::Add("collected", Kind::TextList, [](const Value& v, const Context&) {
        const auto* record = Record();
        return Contains(record ? &record->ListPlayerCollectionItem : nullptr, "collected", v);
    });
    WalkthroughReadings::Add("used", Kind::TextList, [](const Value& v, const Context&) {
        const auto* record = Record();
        return Contains(record ? &record->ListPlayerUsedItem : nullptr, "used", v);
    });
    WalkthroughReadings::Add("coins", Kind::Number, ReadCoins);
    WalkthroughReadings::Add("popup", Kind::Text, ReadPopup);
    WalkthroughReadings::Add("selected", Kind::Text, ReadSelected);
    WalkthroughReadings::Add("ads", Kind::Text, ReadAds);
    WalkthroughReadings::Add("advert", Kind::Text, ReadAdvert);
    WalkthroughReadings::Add("shown", Kind::Text, ReadShown);
    WalkthroughReadings::Add("hidden", Kind::Text, ReadHidden);
    WalkthroughReadings::Add("speech", Kind::Text, ReadSpeech);
    WalkthroughReadings::Add("music", Kind::Text, ReadMusic);
    WalkthroughReadings::Add("sound", Kind::Text, ReadSound);
    WalkthroughReadings::Add("effect", Kind::Text, ReadEffect);
    // These two are not expectation keys: the first returns an object for a given item id, the
    // second answers yes or no about a save.
    WalkthroughReadings::SetSlotFinder(FindSlot);
    WalkthroughReadings::SetSaveProbe(HoldsSave);
    return true;
}
