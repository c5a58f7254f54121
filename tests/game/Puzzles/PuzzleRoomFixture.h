#pragma once

#include <optional>
#include <string>

#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "tests/game/GameplayFixture.h"

namespace gameplay_test {

/// One puzzle room "P" at the origin, current from the start, with helpers for tappable pieces.
class PuzzleRoomFixture : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        RaycastUIRemover::IsUIElementAt = [](engine::Vec2) { return false; };
        rooms = World().CreateObject("Rooms");
        creation.emplace(World().HoldCreation());
        room = MakeRoom<PuzzleRoom>("P", rooms);
    }
    /// Builds the room manager over "P", lets the scene start and enters the room.
    template <class T>
    void Start(T* puzzle) {
        puzzle->thisRoomCamera = room->thisRoomCamera;
        manager = MakeRoomManager(rooms, {room});
        creation.reset();
        harness->Step();
        manager->Load(room);
        harness->Step(2);
    }
    /// A piece under `parent` at local (x, y) with a 1 x 1 collider.
    engine::Object* Piece(const std::string& name, engine::Object* parent, float x, float y) {
        engine::Object* o = World().CreateObject(name, parent);
        o->GetTransform()->SetLocalPosition({x, y, 0});
        o->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
        return o;
    }
    /// A text child (the first child a number piece reads).
    engine::TextLabel* Label(engine::Object* parent) {
        return World().CreateObject("Text", parent)->AddComponent<engine::TextLabel>();
    }
    void Tap(engine::Object* o) {
        harness->Tap(room->thisRoomCamera->WorldToScreenPoint(o->GetTransform()->Position()));
        harness->Step();
    }
    void TapWorld(float x, float y) {
        harness->Tap(room->thisRoomCamera->WorldToScreenPoint({x, y, 0}));
        harness->Step();
    }

    engine::Object* rooms = nullptr;
    PuzzleRoom* room = nullptr;
    TheRoomManager* manager = nullptr;
    std::optional<engine::World::CreationHold> creation;
};

}  // namespace gameplay_test
