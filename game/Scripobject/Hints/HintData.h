#pragma once

#include <memory>
#include <string>

#include "engine/media/SpriteAsset.h"
#include "engine/reflect/Asset.h"

namespace engine {
class Image;
}

/// One hint picture (a data asset). Hints are shared, read-only assets; whether one was shown
/// lives in the player record for the three kinds, in memory for the base.
class HintData : public engine::Asset, public std::enable_shared_from_this<HintData> {
  public:
    std::string strHintId;
    std::shared_ptr<const engine::SpriteAsset> srpHint;

    const std::shared_ptr<const engine::SpriteAsset>& sprHINT() const { return srpHint; }

    // Overridable members, in slot order.
    virtual std::string strHINT_ID() const { return strHintId; }
    virtual bool isShowed() const { return shown; }
    /// Marks the hint shown (the kinds record it in the player record and the shown list).
    virtual void isShowed(bool value) const { shown = value; }
    /// Puts the picture in `_ima`, marks the hint shown if it was not, and announces it.
    virtual void Show(engine::Image* _ima) const;

  protected:
    /// The hint manager's shown list takes this hint.
    void AddToShowedList() const;

  private:
    mutable bool shown = false;
};
