#pragma once

#include "engine/render/WindowEvent.h"
#include "engine/services/ScreenRect.h"

namespace engine {

class Painter;

/// Draws what the simulated advert networks put on the screen (AdScreen): a full-screen card
/// with its network, its countdown and a close button, and a banner strip. While a card is up it
/// takes every pointer event, so nothing reaches the game under it; releasing on the close button
/// closes it.
class AdCardView {
  public:
    static void Draw(Painter& painter);
    /// True when the event belongs to the card (the game must not see it).
    static bool TakeEvent(const WindowEvent& event, int screenWidth, int screenHeight);
    /// The close button of a card on a screen of this size.
    static ScreenRect CloseButton(int screenWidth, int screenHeight);
};

}  // namespace engine
