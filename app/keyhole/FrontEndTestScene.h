#pragma once

/// A small scene of the front end ("FrontEndTest") with one of everything it draws, at places
/// fixed by the screen's shape (W x H pixels): a red key sprite centred at (W/4, 0.7 H), tap it to
/// change its colour; a green "KEYHOLE" label centred at (3 W/4, 0.15 H); a yellow popup of
/// 0.36 W x 0.44 H in the middle with a title and a close button; a button in the lower left
/// corner opens the popup again. The camera sees 10 world units of height.
class FrontEndTestScene {
  public:
    /// Registers the scene's builder (once per process).
    static void Register();
};
