#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Harness.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/media/AudioSource.h"
#include "engine/media/HeadlessAudio.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Settings.h"
#include "engine/storage/StoreWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/CollectionItemButton.h"
#include "game/Module/KindOfCamera.h"
#include "game/Module/RaycastUIRemover.h"
#include "game/Module/Rooms/PuzzleRoom.h"
#include "game/Module/Rooms/Room.h"
#include "game/Module/TheEventManager.h"
#include "game/Scripobject/CollectionItemData.h"

namespace gameplay_test {

/// A fresh data folder and headless world with a loaded new player record; helpers build the
/// gameplay scene's pieces. The screen is 1000 x 1000 px; cameras of size 5 show 100 px a unit.
class GameplayFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "keyhole-rooms-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::Paths::SetRoot(root);
        engine::App::Reset();
        engine::App::SetScreenSize(1000, 1000);
        recorder = std::make_shared<engine::HeadlessAudio>();
        engine::AudioBackend::Install(recorder);
        harness = std::make_unique<engine::Harness>();
        MakeManagers();
        ASSERT_TRUE(data->PLAYER_DATA);
    }
    void TearDown() override {
        harness.reset();
        TheEventManager::ClearAllForTests();
        TheRoomManager::FindFadeCover = nullptr;
        RaycastUIRemover::IsUIElementAt = nullptr;
        engine::AudioBackend::Install(nullptr);
        engine::App::Reset();
        engine::StoreWriter::Hold(false);
        engine::StoreWriter::Flush();
        engine::Paths::SetRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        for (const std::filesystem::path& kept : killStates) std::filesystem::remove_all(kept, ec);
    }

    engine::World& World() { return harness->GetWorld(); }

    /// The surviving managers of the first scene: data (loads in the first frame) and audio.
    void MakeManagers() {
        engine::Object* managers = World().CreateObject("Managers");
        data = managers->AddComponent<TheDataManager>();
        engine::Object* audioObject = World().CreateObject("Audio");
        // The audio manager must not start before its two sources and its clip list are set, so
        // the hold is released only after that and before the frame runs.
        auto hold = World().HoldCreation();
        auto* audio = audioObject->AddComponent<TheAudioManager>();
        audio->SOUND._audioSource =
            World().CreateObject("Sound", audioObject)->AddComponent<engine::AudioSource>();
        audio->MUSIC._audioSource =
            World().CreateObject("Music", audioObject)->AddComponent<engine::AudioSource>();
        for (const char* name :
             {"ui_click", "ui_back", "sfx_zoom_camera", "sfx_coin", "sfx_show_popup"})
            audio->SOUND.LIST_CLIP.push_back(Clip(name));
        hold.Release();
        harness->Step();
    }
    static std::shared_ptr<const engine::AudioClipAsset> Clip(const std::string& name) {
        return engine::AudioClipAsset::Of(engine::AudioClip::Tone(name, 440, 0.05, 0.5).clip);
    }
    TheDataManager::ThePlayerData& Record() { return *data->PLAYER_DATA; }

    /// A room object with a camera child tagged with its kind (inactive until switched to).
    template <class R = Room>
    R* MakeRoom(const std::string& name, engine::Object* parent, engine::Vec3 pos = {},
                bool fade = false) {
        engine::Object* o = World().CreateObject(name, parent);
        o->GetTransform()->SetPosition(pos);
        R* room = o->AddComponent<R>();
        room->isRequireFaceEff = fade;
        engine::Object* cam = World().CreateObject("Camera", o);
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        auto* kind = cam->AddComponent<KindOfCamera>();
        // The comparison is with the exact type, so a class derived from PuzzleRoom would get the
        // normal camera kind.
        kind->eKIND_OF_CAMERA = std::is_same_v<R, PuzzleRoom>
                                    ? KindOfCamera::KIND_OF_CAMERA::puzzle_room_camera
                                    : KindOfCamera::KIND_OF_CAMERA::normal_room_camera;
        room->thisRoomCamera = camera;
        o->SetActive(false);
        return room;
    }

    /// The room manager over the given rooms (made under one creation hold, as a scene loads).
    TheRoomManager* MakeRoomManager(engine::Object* object, std::vector<Room*> rooms) {
        // The hold ends on return, so the manager sees its complete room list when it starts. The
        // rooms keep the order given.
        auto hold = World().HoldCreation();
        auto* manager = object->AddComponent<TheRoomManager>();
        for (Room* r : rooms) manager->ListAllRoom.emplace_back(r);
        return manager;
    }

    /// A new run of the game on the same data folder (the record is written first).
    void Restart() {
        ASSERT_TRUE(data->WritePlayerData());
        // The old world is destroyed before the new one is made; assigning directly would build
        // the second while the first still exists.
        harness.reset();
        harness = std::make_unique<engine::Harness>();
        // This renews `data`, but itemManager, gameplay and any room from before point into the
        // old world, so BuildGameplay() has to be called again before they are used. The recorder
        // is kept, and its counts run on.
        MakeManagers();
        ASSERT_TRUE(data->PLAYER_DATA);
    }

    /// A new run after the game was killed at this moment, between frames, once the background
    /// writer had made what it was given: the next run finds only what is on disk then.
    void KilledRestart() {
        ASSERT_TRUE(engine::StoreWriter::Flush());
        const std::filesystem::path kept =
            root.string() + "-kill" + std::to_string(killStates.size());
        std::filesystem::copy(root, kept, std::filesystem::copy_options::recursive);
        killStates.push_back(kept);
        RestartOn(kept);
    }

    /// Runs `play` with the background writer held, then lets its writes land one at a time: the
    /// data folder as a kill leaves it before the first lands, after the first, ..., after the
    /// last.
    std::vector<std::filesystem::path> KillStates(const std::function<void()>& play) {
        engine::StoreWriter::Hold(true);
        play();
        std::vector<std::filesystem::path> states;
        do {
            const std::filesystem::path kept =
                root.string() + "-kill" + std::to_string(killStates.size());
            std::filesystem::copy(root, kept, std::filesystem::copy_options::recursive);
            killStates.push_back(kept);
            states.push_back(kept);
        } while (engine::StoreWriter::LandOneHeld());
        engine::StoreWriter::Hold(false);
        return states;
    }

    /// A new run on a data folder kept earlier (KillStates), as the killed run left it.
    void RestartOn(const std::filesystem::path& kept) {
        harness.reset();  // its last writes go to the folder thrown away here
        std::filesystem::remove_all(root);
        std::filesystem::copy(kept, root, std::filesystem::copy_options::recursive);
        engine::Settings::Reload();
        harness = std::make_unique<engine::Harness>();
        MakeManagers();
        ASSERT_TRUE(data->PLAYER_DATA);
    }

    static std::shared_ptr<CollectionItemData> MakeItem(const std::string& id,
                                                        bool oneTime = true) {
        auto item = std::make_shared<CollectionItemData>();
        item->strId = id;
        item->strName = "The " + id;
        item->isOnlyOneTimeToUse = oneTime;
        // The clip names come from the id: for an item `key`, Count("key-collect") and
        // Count("key-use") tell its two sounds apart.
        item->auCollect = Clip(id + "-collect");
        item->auUse = Clip(id + "-use");
        return item;
    }

    /// The gameplay controller with an inventory bar (slots made from a template under "Bar")
    /// and the inventory manager knowing `items`.
    void BuildGameplay(const std::vector<std::shared_ptr<CollectionItemData>>& items) {
        engine::Object* holder = World().CreateObject("Gameplay");
        engine::Object* bar = World().CreateObject("Bar", holder);
        engine::Object* sample = World().CreateObject("SlotSample", holder);
        sample->AddComponent<engine::Image>();
        sample->AddComponent<engine::Button>();
        sample->AddComponent<CollectionItemButton>();
        World().CreateObject("Icon", sample)->AddComponent<engine::Image>();
        sample->SetActive(false);
        engine::Object* board = World().CreateObject("NoteBoard", holder);
        auto* note = board->AddComponent<engine::Text>();
        // From here on starting is held back until the function returns, so both managers find
        // their item list, slot template and note board filled in.
        auto hold = World().HoldCreation();
        itemManager = holder->AddComponent<TheCollectionItemManager>();
        for (const auto& item : items) itemManager->ListCollectionItemOnGame.push_back(item);
        gameplay = holder->AddComponent<MainCode_Gameplay>();
        gameplay->thisCollectionItemUI.objTrackButtonSample = sample;
        gameplay->thisCollectionItemUI.tranTrackButtonParent = bar->GetTransform();
        gameplay->thisNoteText.objBoard = board;
        gameplay->thisNoteText.txtContent = note;
    }

    /// The bar's visible slots, as the ids they show.
    std::vector<std::string> VisibleSlots() const {
        std::vector<std::string> out;
        for (const auto& ref : gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON) {
            CollectionItemButton* b = ref.Get();
            // Slots that are gone or hidden are skipped; a visible one without data is listed with
            // a placeholder, so gaps show up in comparisons.
            if (b && b->GetObject()->ActiveSelf())
                out.push_back(b->DATA() ? b->DATA()->strId : "<empty>");
        }
        return out;
    }
    CollectionItemButton* Slot(std::size_t i) const {
        // The index runs over all slots, hidden ones included, so it can differ from a position in
        // VisibleSlots(). at() throws when the index is out of range.
        return gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON.at(i).Get();
    }
    static void Post(TheEventManager::COLLECTION_ITEM_EVENTS action,
                     const std::shared_ptr<CollectionItemData>& item) {
        // Only a plain pointer is passed on, so the caller has to keep the item alive while
        // listeners use it.
        TheEventManager::PostCollectionItemEvent(action, item.get());
    }
    /// One-shots played of clip `name` so far.
    int Count(const std::string& sound) const {
        return recorder->Count(engine::AudioEventKind::PlayOneShot, sound);
    }
    std::string Note() const { return gameplay->thisNoteText.txtContent->text; }

    std::filesystem::path root;
    std::vector<std::filesystem::path> killStates;  // removed at the end
    std::unique_ptr<engine::Harness> harness;
    TheCollectionItemManager* itemManager = nullptr;
    MainCode_Gameplay* gameplay = nullptr;
    TheDataManager* data = nullptr;
    std::shared_ptr<engine::HeadlessAudio> recorder;
};

}  // namespace gameplay_test
