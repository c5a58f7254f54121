#pragma once

/// "TestPopupsPlay": the content's TestPopups scene (the UI manager and every popup, all closed)
/// with a column of buttons down the right edge that open each popup, so the popups can be tried
/// with the mouse. Registered only when content/scenes/TestPopups.json exists.
class PopupsPlayScene {
  public:
    /// Registers the scene's builder when the content has TestPopups (once per process).
    static void Register();
};
