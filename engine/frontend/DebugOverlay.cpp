/*
 * Measures the frame rate over short windows of time and draws it with the scene name and the
 * registered lines. CountFrame feeds the measurement once per frame; Lines turns it into text, and
 * Draw lays that text out. Lines needs no painter, so the same facts can also go to a log.
 */
#include "engine/frontend/DebugOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/frontend/OverlayLines.h"
#include "engine/render/Painter.h"

namespace engine {

namespace {

// Readable on a phone-sized logical screen without covering much of the room.
constexpr float kTextSize = 28.0f;
constexpr float kMargin = 12.0f;

}  // namespace

// The negated test also turns away NaN, which would otherwise stick in the sum. Frames of 0.2 s
// close the window at the third: 3 / 0.6 gives 5 per second, and counting starts again.
void DebugOverlay::CountFrame(double seconds) {
    if (!(seconds >= 0.0)) return;
    windowSeconds += seconds;
    ++windowFrames;
    if (windowSeconds >= 0.5) {
        framesPerSecond = windowFrames / windowSeconds;
        windowSeconds = 0.0;
        windowFrames = 0;
    }
}

double DebugOverlay::FramesPerSecond() const {
    // The last full window wins over the running one, which keeps the figure steady; the second
    // test avoids dividing by zero.
    if (framesPerSecond > 0.0 || windowSeconds <= 0.0) return framesPerSecond;
    return windowFrames / windowSeconds;
}

std::vector<std::string> DebugOverlay::Lines() const {
    std::vector<std::string> lines;
    lines.push_back("fps: " + std::to_string(static_cast<int>(std::lround(FramesPerSecond()))));
    const std::string scene = SceneManager::ActiveSceneName();
    lines.push_back("scene: " + (scene.empty() ? std::string("(none)") : scene));
    for (std::string& line : OverlayLines::Texts()) lines.push_back(std::move(line));
    return lines;
}

void DebugOverlay::Draw(Painter& painter) const {
    const std::vector<std::string> lines = Lines();
    TextStyle style;
    style.size = kTextSize;
    style.color = Rgba{255, 255, 255, 255};
    style.align = TextAlign::Left;
    style.vAlign = TextVAlign::Top;
    float widest = 0.0f;
    for (const std::string& line : lines)
        widest = std::max(widest, static_cast<float>(painter.MeasureText(line, style).width));
    const float lineHeight = kTextSize * 1.25f;
    const float top = static_cast<float>(painter.Height());
    // Three lines give 3 * 35 + 24 = 129. The band hangs from the top edge, and y steps down from
    // there.
    const float bandHeight = lineHeight * static_cast<float>(lines.size()) + 2.0f * kMargin;
    painter.FillRect(ScreenRect{0.0f, top - bandHeight, widest + 2.0f * kMargin, bandHeight},
                     Rgba{0, 0, 0, 160});
    float y = top - kMargin;
    for (const std::string& line : lines) {
        painter.DrawText(line, ScreenPoint{kMargin, y}, style);
        y -= lineHeight;
    }
}

}  // namespace engine
