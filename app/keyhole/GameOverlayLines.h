#pragma once

/// The game's lines of the debug overlay: the current room, the popups open and the item
/// selected in the inventory, each shown while its manager exists.
class GameOverlayLines {
  public:
    /// Adds the lines to engine::OverlayLines (once per process).
    static void Register();
};
