#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "game/Module/MovingObj.h"

class Puzzle55;
class Puzzle55_Point;

/// A tile of the sliding board (the empty place is one too); it slides by its eased mover and
/// finds the point it stands on when it arrives.
class Puzzle55_Card : public engine::Component {
  public:
    engine::Ref<Puzzle55> thisPuzzle;
    engine::Transform* thisTran = nullptr;
    MovingObj thisMoving;
    engine::Ref<Puzzle55_Point> thisCurrentPoint;
    engine::Ref<Puzzle55_Point> thisCorrectPoint;

    bool isMoving() const { return thisMoving.isMoving; }
    engine::Vec2 vPOS() const;
    bool isCorrectPos() const;

    /// The first board point closer than 0.5, or none.
    void FindCurrentPoint();
    /// The first of `points` whose spot is closer than 0.5 to `position`, or none.
    static Puzzle55_Point* PointAt(const std::vector<engine::Ref<Puzzle55_Point>>& points,
                                   engine::Vec2 position);
    /// The answer rule of one tile: standing on its correct point.
    static bool IsOn(const Puzzle55_Point* current, const Puzzle55_Point* correct);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void CheckPuzzle();
    void OnArrived();
};
