#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/media/FilmAsset.h"
#include "engine/media/FilmPlayer.h"
#include "engine/media/Timeline.h"
#include "engine/storage/Settings.h"
#include "game/Module/Closet.h"
#include "game/Module/PlayFilm.h"
#include "tests/game/GameplayFixture.h"

namespace gameplay_test {

/// Main rooms "A" at the origin and "B" at x -30, a puzzle room "P" at x 30 holding the device
/// under test and a second puzzle room "C" at x 60 (for a puzzle the device leads to), with the
/// inventory bar over `items`. Build, add the device to P, then Start: the scene settles (the bar
/// fills, the start-up period ends) in room A, and Enter goes to P.
class DeviceFixture : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        RaycastUIRemover::IsUIElementAt = [](engine::Vec2) { return false; };
    }
    void Build(const std::vector<std::shared_ptr<CollectionItemData>>& items) {
        BuildGameplay(items);
        rooms = World().CreateObject("Rooms");
        creation.emplace(World().HoldCreation());
        a = MakeRoom("A", rooms);
        b = MakeRoom("B", rooms, {-30, 0, 0});
        p = MakeRoom<PuzzleRoom>("P", rooms, {30, 0, 0});
        c = MakeRoom<PuzzleRoom>("C", rooms, {60, 0, 0});
    }
    void Start() {
        manager = MakeRoomManager(rooms, {a, b, p, c});
        creation.reset();
        harness->StepSeconds(1.1);
    }
    void Enter() {
        manager->Load(p);
        harness->Step(2);
    }
    void Leave() {
        manager->Load(a);
        harness->Step(2);
    }
    /// An object in room P at local (x, y); with a collider of `w` x `h` unless w is 0.
    engine::Object* Part(const std::string& name, float x, float y, float w = 0.9f, float h = 0.9f,
                         engine::Object* parent = nullptr) {
        engine::Object* o = World().CreateObject(name, parent ? parent : p->GetObject());
        o->GetTransform()->SetLocalPosition({x, y, 0});
        if (w > 0) o->AddComponent<engine::BoxCollider2D>()->size = {w, h};
        return o;
    }
    /// A closet under `parent` with an open and a closed look, closed as authored.
    Closet* MakeCloset(const std::string& name, engine::Object* parent) {
        engine::Object* o = World().CreateObject(name, parent);
        auto* closet = o->AddComponent<Closet>();
        closet->thisOpenStatus.objObjectStatus = World().CreateObject("Open", o);
        closet->thisClosetatus.objObjectStatus = World().CreateObject("Closed", o);
        closet->thisOpenStatus.objObjectStatus->SetActive(false);
        return closet;
    }
    /// A one-second film on `on` whose child "Mark" appears at 0.5 s, so its first picture hides
    /// the mark and its last shows it; at its end it calls `operation` of `component` on `on`.
    PlayFilm* MakeFilm(engine::Object* on, const std::string& component,
                       const std::vector<std::string>& operations) {
        mark = World().CreateObject("Mark", on);
        nlohmann::json film = {
            {"type", "Film"},
            {"length", 1},
            {"tracks",
             {{{"target", "Mark"},
               {"kind", "activation"},
               {"keys", {{{"time", 0}, {"value", false}}, {{"time", 0.5}, {"value", true}}}}}}},
            {"events", nlohmann::json::array()}};
        for (const std::string& op : operations)
            film["events"].push_back(
                {{"time", 1}, {"target", ""}, {"component", component}, {"operation", op}});
        auto asset = std::make_shared<engine::FilmAsset>();
        std::vector<engine::ContentProblem> problems;
        EXPECT_TRUE(engine::Timeline::Parse(film, "test.json", asset->timeline, problems));
        auto* player = on->AddComponent<engine::FilmPlayer>();
        player->film = asset;
        auto* play = on->AddComponent<PlayFilm>();
        play->thisTimelineFilm = player;
        return play;
    }
    /// Where the film stands: its first picture (mark hidden) or its last (mark shown).
    bool AtEndPicture() const { return mark && mark->ActiveSelf(); }

    void Select(const std::shared_ptr<CollectionItemData>& item) {
        for (const auto& ref : gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON)
            if (ref && ref->DATA() == item && !ref->IS_CHOOSING()) ref->ClickMe();
    }
    void Tap(const engine::Object* o) {
        harness->Tap(p->thisRoomCamera->WorldToScreenPoint(o->GetTransform()->Position()));
        harness->Step();
    }
    void Hold(std::vector<std::string> ids) { Record().ListPlayerCollectionItem = std::move(ids); }
    void Used(std::vector<std::string> ids) { Record().ListPlayerUsedItem = std::move(ids); }
    static bool Shown(const engine::Object* o) { return o && o->ActiveSelf(); }

    engine::Object* rooms = nullptr;
    Room* a = nullptr;
    Room* b = nullptr;
    PuzzleRoom* p = nullptr;
    PuzzleRoom* c = nullptr;
    TheRoomManager* manager = nullptr;
    engine::Object* mark = nullptr;
    std::optional<engine::World::CreationHold> creation;
};

}  // namespace gameplay_test
