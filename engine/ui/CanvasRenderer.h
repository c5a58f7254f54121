#pragma once

namespace engine {

class Canvas;
class Painter;
class World;

/// Draws the UI: every active canvas of a world by sorting order, with its images, texts and the
/// tints of the buttons that target them. Installed as the scene renderer's screen layer, so the
/// renderer draws the UI without knowing its types.
class CanvasRenderer {
  public:
    /// Draws the UI of one canvas into `painter`.
    static void Draw(const Canvas& canvas, Painter& painter);
    /// Draws every active canvas of `world` (the screen layer).
    static void DrawAll(const World& world, Painter& painter);
};

}  // namespace engine
