#pragma once

#include <filesystem>

#include "engine/core/Color.h"
#include "engine/media/Rgba.h"
#include "engine/render/Screenshot.h"

namespace engine {

class Canvas;
class Object;
class Painter;
class World;

/// Draws a world's frame with a Painter: every active camera by depth (its sprites, text labels
/// and lines sorted by sorting group, sorting order, farther first, then creation order), then
/// every active canvas by sorting order with its images, texts and button tints on top. The target
/// is cleared with the lowest camera's background colour (black without a camera).
class SceneRenderer {
  public:
    /// Draws one frame of `world` into `painter` (no BeginFrame/EndFrame).
    static void Render(const World& world, Painter& painter);
    /// Draws the UI of one canvas into `painter`.
    static void DrawCanvas(const Canvas& canvas, Painter& painter);
    /// Adds a render-step hook to `world` that draws each frame into `painter` between
    /// BeginFrame and EndFrame; the painter must outlive the hook (RemoveFrameHook with the key).
    static int Install(World& world, Painter& painter);
    /// Draws `world` headless at `width` x `height` pixels and writes it as a PNG at `path`.
    static SaveResult RenderToPng(const World& world, int width, int height,
                                  const std::filesystem::path& path);

    /// The sorting order an object is drawn at against others (its renderer's order or its
    /// sorting group's); the point query of colliders uses it.
    static int SortingOrderOf(const Object& object);
    /// 8-bit colour of a float colour.
    static Rgba ToRgba(Color colour);
};

}  // namespace engine
