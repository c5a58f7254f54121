#pragma once

#include <filesystem>

#include "engine/core/Color.h"
#include "engine/media/Rgba.h"
#include "engine/render/Screenshot.h"

namespace engine {

class Object;
class Painter;
class World;

/// Draws a world's frame with a Painter: every active camera by depth (each renderer component
/// draws itself: sprites, text labels and lines sorted by sorting group, sorting order, farther
/// first, then creation order), then the screen layers on top (the UI installs one that draws its
/// canvases). The target is cleared with the lowest camera's background colour (black without a
/// camera). The renderer knows no component beyond Camera, Renderer and SortingGroup.
class SceneRenderer {
  public:
    /// Draws one frame of `world` into `painter` (no BeginFrame/EndFrame).
    static void Render(const World& world, Painter& painter);
    /// Something drawn over the cameras' view in screen space, by a layer above this one.
    using ScreenLayer = void (*)(const World& world, Painter& painter);
    /// Adds a screen layer (once); layers draw in the order they were added.
    static void AddScreenLayer(ScreenLayer layer);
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
    static Rgba ToRgba(Color color);
};

}  // namespace engine
