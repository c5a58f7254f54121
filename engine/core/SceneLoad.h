#pragma once

#include <string>

namespace engine {

/// A scene load in the background (SceneManager::LoadSceneAsync). Progress climbs to 0.9 and
/// holds there until activation is allowed; activation happens in the frame's activation step.
class SceneLoad {
  public:
    explicit SceneLoad(std::string sceneName) : sceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return sceneName; }
    /// 0..0.9 while loading or held back; 1 once activated.
    float Progress() const { return progress; }
    /// True once the new scene is active (or the load failed).
    bool IsDone() const { return done; }
    /// True when the scene could not be loaded (unknown name or a failed builder).
    bool Failed() const { return failed; }
    bool AllowSceneActivation() const { return allowActivation; }
    /// When false, the load stops at 0.9 until set to true again.
    void SetAllowSceneActivation(bool allow) { allowActivation = allow; }

  private:
    friend class World;
    friend class SceneManager;
    std::string sceneName;
    float progress = 0;
    bool done = false;
    bool failed = false;
    bool allowActivation = true;
};

}  // namespace engine
