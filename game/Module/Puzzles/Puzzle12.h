#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "game/Module/Password.h"
#include "game/Module/RotateObj.h"

class Puzzle12_Piece;

/// A jigsaw: pieces are dragged onto their places and turned by a tap. Solved once every piece
/// lies on its place; the angles do not count.
class Puzzle12 : public Password {
  public:
    std::vector<engine::Ref<Puzzle12_Piece>> LIST_PIECES;
    /// The piece held.
    engine::Ref<Puzzle12_Piece> thisCurrentPiece;
    /// Pointer world positions: now, at the press, at the release.
    engine::Vec2 vInputPos;
    engine::Vec2 vInputDown;
    engine::Vec2 vInputUp;
    /// Press position minus piece position.
    engine::Vec2 vOffset;
    std::shared_ptr<const engine::AudioClipAsset> auMouseDown;
    std::shared_ptr<const engine::AudioClipAsset> auMouseUp;
    /// Turns the tapped piece; one for all pieces, so one turn at a time.
    RotateObj thisRotaObj{60};

    void OnUpdate() override;
    void CheckFinish() override;
    /// Every piece on its place (a jigsaw without pieces never is).
    bool IsSolved() const;
};
