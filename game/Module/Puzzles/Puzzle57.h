#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"
#include "game/Module/RotateObj.h"

class Puzzle57_Gem;

/// Half-turns about tapped rotation points carry the gems next to them; solved when each of
/// the three gem groups lies on one level line.
class Puzzle57 : public Password {
  public:
    /// One half-turn component shared by every rotation point.
    RotateObj thisCircle{180};
    std::vector<engine::Ref<Puzzle57_Gem>> LIST_GEMS;
    std::vector<engine::Ref<Puzzle57_Gem>> LIST_GROUP_1;
    std::vector<engine::Ref<Puzzle57_Gem>> LIST_GROUP_2;
    std::vector<engine::Ref<Puzzle57_Gem>> LIST_GROUP_3;
    /// Gems this close to a rotation point (inclusive) ride its turn.
    float fDistanceUnit = 1.0f;
    /// The gems carried by the current turn.
    std::vector<engine::Ref<Puzzle57_Gem>> ListChangingPosGem;
    std::shared_ptr<const engine::AudioClipAsset> auSliding;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void CheckFinish() override;
    /// Each of the three groups on one line.
    bool IsSolved() const;
    /// The move rule: a gem this close to the rotation point (inclusive) rides its turn.
    bool Carries(engine::Vec2 gem, engine::Vec2 pivot) const;

    /// Every gem after the first within 0.15 of the first's height.
    static bool IsOnOneLine(const std::vector<engine::Ref<Puzzle57_Gem>>& group);

  private:
    void OnTurnFinished(RotateObj* turn);
};
