#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

/// Cards to be marked, in any order: solved when exactly the answer's cards are marked. A card
/// is an object with a sprite renderer whose first child's sprite renderer is its mark.
class Puzzle14 : public Password {
  public:
    std::vector<engine::Ref<engine::Object>> LIST_CORRECT_CARD;
    /// The cards marked now.
    std::vector<engine::Ref<engine::Object>> LIST_PLAYER_CARD;
    std::shared_ptr<const engine::AudioClipAsset> auMouseDown;

    void OnUpdate() override;
    void CheckFinish() override;
    /// The answer rule: exactly the answer's cards marked, in any order (an empty answer never
    /// is).
    static bool IsAnswer(const std::vector<engine::Ref<engine::Object>>& marked,
                         const std::vector<engine::Ref<engine::Object>>& answer);

  private:
    void Toggle(engine::Object* card);
};
