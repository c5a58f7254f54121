#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

/// A gem of a Puzzle45: yellow while chosen, white otherwise.
class Puzzle45_Gem : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> thisSpriteRenderder;
    bool isChoosed = false;

    bool IS_CHOOSED() const { return isChoosed; }
    void IS_CHOOSED(bool value);

    void OnStart() override;
};
