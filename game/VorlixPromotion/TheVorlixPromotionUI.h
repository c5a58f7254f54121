#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine
class TrackUI;

/// The promotion panel: one card per game of the manager's list, rebuilt at every announcement.
class TheVorlixPromotionUI : public engine::Component {
  public:
    engine::Ref<engine::Object> objTrackUISample;
    engine::Ref<engine::Transform> tranGroup;
    std::vector<engine::Ref<TrackUI>> ListTrackUI;
    engine::Vec3 fTracklocalScale{1, 1, 1};

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void UpdateTrackUI();
};
