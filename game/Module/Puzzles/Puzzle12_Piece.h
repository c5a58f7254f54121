#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

/// A jigsaw piece: dragged and turned by its puzzle, placed once it lies on its target.
class Puzzle12_Piece : public engine::Component {
  public:
    engine::SpriteRenderer* thisSpriteRenderder = nullptr;
    engine::Transform* thisTran = nullptr;
    /// Where the piece belongs.
    engine::Ref<engine::Transform> tranCorrectPos;

    /// World x/y of the piece.
    engine::Vec2 vPOS() const;
    /// Places the piece at (x, y, 0).
    void vPOS(engine::Vec2 value);
    /// The drawing order of the piece's renderer (0 without one).
    int iSortingLayer() const;
    void iSortingLayer(int value);
    /// Closer than 0.3 to the target, whatever the piece's angle.
    bool isCorrectPos() const;

    void OnStart() override;

  private:
    engine::Transform* Tran() const;
    engine::SpriteRenderer* Renderer() const;
};
