#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Module/RaycastClicker.h"

class Password;
namespace engine {
class AudioClipAsset;
class Camera;
}  // namespace engine

/// The pin box's views: from below (the box puzzle) until either puzzle is solved, then from the
/// front, whose tap brings up the card puzzle's view.
class Puzzle42_Item : public engine::Component {
  public:
    /// The view from below, carrying the box puzzle.
    engine::Ref<engine::Object> objBelowBox;
    engine::Ref<engine::Object> objFrontBox;
    engine::Ref<engine::Object> objMainPuzzle;
    /// The card puzzle.
    engine::Ref<Password> thisMainPuzzle;
    RaycastClicker thisRaycastClicker;
    engine::Ref<engine::Camera> thisCamera;
    std::shared_ptr<const engine::AudioClipAsset> auShowPuzzleUI;

    void OnEnable() override;
    void OnUpdate() override;
};
