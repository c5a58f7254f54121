#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClipAsset;
}

class Puzzle34;
class Puzzle34_Num;

/// Moves its two counters one step together, down for iDirection -1 and up otherwise.
class Puzzle34_Button : public engine::Component {
  public:
    engine::Ref<Puzzle34> thisPuzzle;
    engine::Ref<Puzzle34_Num> thisNum1;
    engine::Ref<Puzzle34_Num> thisNum2;
    int iDirection = 1;
    std::shared_ptr<const engine::AudioClipAsset> auTouch;

    void OnCreate() override;
    void OnPress(const engine::PointerEvent& e) override;
    /// The move itself: both counters one step in the button's direction.
    void Move();
};
