#pragma once

#include "engine/core/Ref.h"
#include "game/Module/ItemToUI.h"

class Password;

/// A screen that leads on only once its power puzzle is solved.
class ItemTv : public ItemToUI {
  public:
    engine::Ref<Password> thisElectricPuzzle;
    /// Authored; nothing uses it.
    engine::Ref<engine::Object> objBrocken;

    void TouchMe() override;
};
