#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class IapConfig;
namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

/// The shop card that offers free coins for a rewarded advert; locked while none is ready.
class WatchAdShopUI : public engine::Component {
  public:
    engine::Ref<engine::Text> txtDes;
    engine::Ref<engine::Object> objLock;
    engine::Ref<engine::Button> buWatchAd;
    std::shared_ptr<const IapConfig> data;

    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void WatchAd();

  private:
    /// Real seconds until a locked card asks for a rewarded advert again.
    float fReloadCountdown = 0;
};
