#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KeyCode.h"
#include "engine/core/Vec2.h"
#include "engine/frontend/WalkthroughValue.h"
#include "engine/reflect/ContentProblem.h"

namespace engine {

/// A walkthrough file: the scene to play, the screen, whether to start a new game, and the steps
/// a finger takes, each checked as it is read (content/walkthroughs/README.md has the format).
class Walkthrough {
  public:
    enum class StepKind {
        Tap,
        Press,
        Drag,
        Move,
        Release,
        Select,
        Swipe,
        Click,
        Key,
        Wait,
        Until,
        Expect,
        Seed
    };
    enum class Direction { Left, Right, Up, Down };

    struct Expectation {
        std::string key;
        WalkthroughValue value;
    };

    struct Step {
        StepKind kind = StepKind::Wait;
        /// The step as written, on one line (for reports).
        std::string json;
        /// tap, press, drag, click: the object's path; select: the item id.
        std::string target;
        /// drag "to", move: a world position in the camera of the press.
        Vec2 to;
        /// drag, move: frames the movement takes.
        int frames = 0;
        /// wait: seconds; until: the timeout in seconds.
        double seconds = 0;
        Direction direction = Direction::Left;
        KeyCode key = KeyCode::None;
        /// seed: restarts the random source from this number.
        std::uint64_t seed = 0;
        /// expect, until: every key must hold.
        std::vector<Expectation> expectations;
    };

    static constexpr int kDefaultDragFrames = 20;
    static constexpr int kDefaultMoveFrames = 10;
    static constexpr double kDefaultUntilTimeout = 10;

    /// The file as given (for reports).
    std::string file;
    /// The scene to start in; empty leaves the choice to the program.
    std::string scene;
    /// The screen in pixels; 0 x 0 leaves it to the program.
    int screenWidth = 0;
    int screenHeight = 0;
    /// Starts a new game instead of playing on the save.
    bool fresh = false;
    std::vector<Step> steps;

    /// Reads `path`; nullopt with every problem found (reported under `label`) when unreadable
    /// or malformed. Expectation keys are those WalkthroughReadings knows at the time.
    static std::optional<Walkthrough> Read(const std::filesystem::path& path,
                                           const std::string& label,
                                           std::vector<ContentProblem>& problems);
    /// Reads walkthrough text, as Read.
    static std::optional<Walkthrough> Parse(std::string_view text, const std::string& label,
                                            std::vector<ContentProblem>& problems);
    /// The key a name like "back", "return", "a" or "7" stands for; None when unknown.
    static KeyCode KeyNamed(std::string_view name);
};

}  // namespace engine
