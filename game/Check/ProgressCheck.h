#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/content/ContentChecker.h"
#include "game/Check/ProgressExplorer.h"

namespace engine {
class World;
}

/// The progress part of keyhole-check: the gameplay scene is loaded (no hook runs), every
/// placed component adds its declared part to a progress model, and every state reachable from
/// a new game is walked. Reported, one line each at the object's path: moves after which the
/// end can no longer be reached (with the shortest such sequence), items never obtained,
/// puzzles never reached or solved, rooms never entered, and placed classes that can change
/// progress but declare nothing; as warnings, hints never offered or offered when what they point
/// at can no longer happen.
class ProgressCheck {
  public:
    /// The scene that holds the house.
    static constexpr const char* kScene = "Gameplay";

    /// On by default; keyhole-check's option turns it off.
    static void Enabled(bool value);
    static bool Enabled();
    /// What the last walk did (for the benchmark and the performance notes).
    struct Summary {
        bool complete = false;
        std::size_t states = 0;
        double seconds = 0.0;
        std::size_t facts = 0;
        std::size_t moves = 0;
    };
    static Summary& Last();
    /// Bounds of the walk (tests lower them).
    static ProgressExplorer::Limits& Limits();

    static void Run(const engine::ContentCheckContext& context,
                    std::vector<engine::ContentProblem>& problems);
    /// Hints never offered or offered in vain, found by the last Run: told apart from the
    /// problems, since a misleading hint spoils no game.
    static std::vector<engine::ContentProblem>& Warnings();
    /// Checks the house already loaded in `world`; problems and warnings name `file`.
    static void CheckWorld(engine::World& world, const std::string& file,
                           std::vector<engine::ContentProblem>& problems,
                           std::vector<engine::ContentProblem>& warnings);
};
