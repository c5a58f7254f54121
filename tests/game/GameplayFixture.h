#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"
#include "engine/storage/Paths.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/GameSound.h"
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
        harness = std::make_unique<engine::Harness>();
        GameSound::OneShotHandler = [this](const GameSound::Clip& clip, float) {
            sounds.push_back(clip ? "clip" : "");
        };
        GameSound::NamedHandler = [this](const std::string& id) { sounds.push_back(id); };
        engine::Object* managers = World().CreateObject("Managers");
        data = managers->AddComponent<TheDataManager>();
        harness->Step();
        ASSERT_TRUE(data->PLAYER_DATA);
    }
    void TearDown() override {
        harness.reset();
        TheEventManager::ClearAllForTests();
        TheRoomManager::FindFadeCover = nullptr;
        RaycastUIRemover::IsUIElementAt = nullptr;
        GameSound::OneShotHandler = nullptr;
        GameSound::NamedHandler = nullptr;
        engine::App::Reset();
        engine::Paths::SetRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    engine::World& World() { return harness->GetWorld(); }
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
        kind->eKIND_OF_CAMERA = std::is_same_v<R, PuzzleRoom>
                                    ? KindOfCamera::KIND_OF_CAMERA::puzzle_room_camera
                                    : KindOfCamera::KIND_OF_CAMERA::normal_room_camera;
        room->thisRoomCamera = camera;
        o->SetActive(false);
        return room;
    }

    /// The room manager over the given rooms (made under one creation hold, as a scene loads).
    TheRoomManager* MakeRoomManager(engine::Object* object, std::vector<Room*> rooms) {
        auto hold = World().HoldCreation();
        auto* manager = object->AddComponent<TheRoomManager>();
        for (Room* r : rooms) manager->ListAllRoom.emplace_back(r);
        return manager;
    }

    std::filesystem::path root;
    std::unique_ptr<engine::Harness> harness;
    TheDataManager* data = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace gameplay_test
