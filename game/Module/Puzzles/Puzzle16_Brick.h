#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Camera.h"
#include "game/Module/Puzzles/Puzzle16Rules.h"

class Puzzle16;

/// One brick of a Puzzle16 board: dragged along its axis between the free cells around it and
/// snapped to a whole cell when let go.
class Puzzle16_Brick : public engine::Component {
  public:
    engine::Ref<Puzzle16> thisPuzzle;
    engine::Ref<engine::Camera> thisCamera;
    engine::Ref<engine::Transform> thisTran;
    /// Length in cells: (n, 0) lies along x, (0, n) along y.
    engine::Vec2 vSIZE{1, 0};
    engine::Vec2 vOrignalPos;
    float iLimit_MinX = 0;
    float iLimit_MaxX = 0;
    float iLimit_MinY = 0;
    float iLimit_MaxY = 0;
    /// The highest column a horizontal brick may cover / row a vertical brick may cover.
    int iArea_ToX = 7;
    int iArea_ToY = 5;
    bool isDragging = false;
    engine::Vec2 vOffset;
    engine::Vec2 vDragging;

    /// Local position inside the board, z = 0.
    engine::Vec3 vPOS() const;
    void vPOS(engine::Vec3 value);
    /// The cell: the local position rounded, halves to even.
    int iX() const;
    int iY() const;
    bool IsHorizontal() const { return static_cast<int>(vSIZE.x) > 0; }
    int Length() const;
    /// Its cells as the board's rules see them.
    Puzzle16Rules::Brick Cells() const;

    /// Snaps to its cell and remembers it as the start.
    void OnCreate() override;
    void OnUpdate() override;
    void OnPress(const engine::PointerEvent& e) override;
    void OnRelease(const engine::PointerEvent& e) override;

    /// The furthest the origin may go each way along the brick's axis over free cells.
    void UpdateLimitValue();
    /// Onto the nearest whole cell.
    void Snap();

  private:
    /// The pointer in the board's own units.
    engine::Vec2 PointerOnBoard() const;
};
