#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Camera.h"
#include "game/Module/DetectingInput.h"
#include "game/Module/Puzzles/Puzzle43Rules.h"

class Puzzle43_Level;

/// A rectangular brick of a Puzzle43 level. It moves along the axis of its last swipe, which
/// stays in force from one drag to the next until a new swipe is seen.
class Puzzle43_Brick : public engine::Component {
  public:
    engine::Ref<Puzzle43_Level> thisLevel;
    engine::Ref<engine::Camera> thisCamera;
    engine::Ref<engine::Transform> thisTran;
    DetectingInput thisInput;
    engine::Vec2 vOriginalPos;
    /// Width and height in cells, each at least 1.
    engine::Vec2 vSIZE{1, 1};
    float iLimit_MinX = 0;
    float iLimit_MaxX = 0;
    float iLimit_MinY = 0;
    float iLimit_MaxY = 0;
    bool isDragging = false;
    engine::Vec2 vOffset;
    engine::Vec2 vDragging;

    /// Local position inside the level, z = 0.
    engine::Vec3 vPOS() const;
    void vPOS(engine::Vec3 value);
    /// The cell: the local position rounded, halves to even.
    int iX() const;
    int iY() const;
    int Width() const;
    int Height() const;
    /// Its rectangle as the level's rules see it.
    Puzzle43Rules::Rect Cells() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPress(const engine::PointerEvent& e) override;
    void OnRelease(const engine::PointerEvent& e) override;

    /// The furthest the origin may go each way over cells free for every row or column the
    /// brick covers.
    void UpdateLimitValue();
    int GetMinX(int x, int y) const;
    int GetMaxX(int x, int y) const;
    int GetMinY(int x, int y) const;
    int GetMaxY(int x, int y) const;
    void Snap();

  private:
    engine::Vec2 PointerOnLevel() const;
};
