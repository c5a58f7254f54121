#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

namespace engine {
class Text;
}

/// The tutorial pages, browsed with next and previous (both wrap around).
class Tutorial : public Popup {
  public:
    std::vector<engine::Ref<engine::Object>> ARRAY_CONTENT;
    engine::Ref<engine::Button> buNextTut;
    engine::Ref<engine::Button> buPreTut;
    /// Shows which page of how many is on screen ("1 / 3"), when authored.
    engine::Ref<engine::Text> txtPageCount;
    int iIndexTut = 0;

    int iINDEX_TUT() const { return iIndexTut; }
    /// Selects a page; beyond the last wraps to 0, below 0 to the last.
    void iINDEX_TUT(int value);

    void OnStart() override;

  private:
    void SetButton(engine::Button* _bu);
};
