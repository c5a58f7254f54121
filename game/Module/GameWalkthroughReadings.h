#pragma once

/// What walkthroughs read of the game: the expectation keys "room", "solved", "collected",
/// "used", "coins", "popup", "selected", "shown" (an object path active on screen) and
/// "speech" (the line in the speech box showing), the inventory slot of an item for "select", and
/// whether a data folder holds a save. Registered when the program starts; a later key is one
/// more Add line in the .cpp.
class GameWalkthroughReadings {
  public:
    /// Registers everything (idempotent; the static initialiser in the .cpp calls it).
    static bool Register();
};
